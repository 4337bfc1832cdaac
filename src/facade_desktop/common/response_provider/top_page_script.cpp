#include "facade_desktop/common/response_provider/top_page_script.h"

#include <boost/algorithm/string/replace.hpp>

#include "qor/text/ascii.h"

namespace wd::parental_control {
namespace {

constexpr std::string_view ScriptTemplate = R"(<script type='text/javascript'>
(function() {
	function fireEventAboutBlockedContent() {
		var topPageDetectionCupUrl = '%CUP_URL%';
		var image = document.createElement('img');
		image.src = topPageDetectionCupUrl;
		image.width = 1;
		image.height = 1;
		image.style.cssText = 'display:none;';
		document.body.appendChild(image);
	}

	var eventFired = false;

	function onDocumentFocus() {
		var isTopWindow = window == window.top;
		if (isTopWindow && !eventFired) {
			fireEventAboutBlockedContent();
			eventFired = true;
		}
	}

	if (document.hasFocus()) {
		onDocumentFocus();
	} else if (window.addEventListener) {
		window.addEventListener('focus', onDocumentFocus, true);
	} else {
		document.attachEvent('onfocusin', onDocumentFocus);
	}
})();
</script>
<noscript><img src='%CUP_URL%' width='1' height='1' style='display:none;'></noscript>
)";

/// The CUP URL is made from the denied one, which anybody can choose. Encoded, it cannot end the script's string, the
/// attribute or the element that it stands in.
std::string EncodeForPage(std::string_view url) {
    constexpr std::string_view Delimiters = "'\"`<>\\\x7f";
    constexpr std::string_view Digits = "0123456789ABCDEF";

    std::string encoded;
    for (const char character : url) {
        const auto byte = static_cast<uint8_t>(character);
        if (byte <= ' ' || Delimiters.find(character) != Delimiters.npos) {
            encoded += {'%', Digits[byte / 16], Digits[byte % 16]};
        } else {
            encoded += character;
        }
    }
    return encoded;
}

}  // namespace

void InsertTopPageScript(qor::String& html, std::string_view cupUrl) {
    const auto bodyEnd = std::ranges::search(html, std::string_view("</body>"), {}, qor::text::ToAsciiLower<char>);
    if (bodyEnd.empty()) return;
    html.insert(bodyEnd.begin() - html.begin(),
                boost::replace_all_copy(std::string(ScriptTemplate), "%CUP_URL%", EncodeForPage(cupUrl)));
}

}  // namespace wd::parental_control
