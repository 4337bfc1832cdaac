/*
 * Asks the host for the features that make up the product. Player's constructor calls this before
 * a scenario is read, because settings and steps are handed to whatever features the host then
 * lists.
 */
#include "host/scenario/features.h"

#include "host/application_settings/settings_window.h"
#include "host/applications/application_control.h"
#include "host/desktop/sessions.h"
#include "host/downloads/downloads.h"
#include "host/http/pipeline.h"
#include "host/internet/internet_time.h"
#include "host/key_words/word_controls.h"
#include "host/safe_search/safe_search.h"
#include "host/social_networks/social_networks.h"
#include "host/storage/data_storage.h"
#include "host/task/product.h"
#include "host/varnel/framework.h"
#include "host/web_sites/verdict_services.h"

namespace host {

// SafeSearch asks for Pipeline and DataStorage in its own constructor; both come before it here.
void AddAllFeatures(Host& host) {
    host.Get<VarnelFramework>();
    host.Get<Sessions>();
    host.Get<Pipeline>();
    host.Get<DataStorage>();
    host.Get<ApplicationControl>();
    host.Get<SafeSearch>();
    host.Get<VerdictServices>();
    host.Get<SocialNetworks>();
    host.Get<Product>();
    host.Get<InternetTime>();
    host.Get<SettingsWindow>();
    host.Get<WordControls>();
    host.Get<Downloads>();
}

}  // namespace host
