#include "host/scenario/features.h"

#include "host/desktop/sessions.h"
#include "host/http/pipeline.h"
#include "host/key_words/word_controls.h"
#include "host/task/product.h"

namespace host {

void AddAllFeatures(Host& host) {
    host.Get<Sessions>();
    host.Get<Pipeline>();
    host.Get<Product>();
    host.Get<WordControls>();
}

}  // namespace host
