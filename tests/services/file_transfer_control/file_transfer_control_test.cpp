/*
 * Configures the control with lists of denied and monitored categories and compares the verdicts
 * it gives. An address is judged at once by its extension, while content is fed to a session piece
 * by piece until the format is known. The host's format recognition sits behind the control, and
 * the tests make it fail or listen to what it is told. Settings have to be applied before a
 * session can be opened.
 */
#include "host/downloads/downloads.h"
#include "tests/support/host_test.h"

namespace wd::services::file_transfer_control {
namespace {

using namespace std::string_view_literals;
using Verdict = FileTransferControlVerdict;

constexpr FileTransferRuleKind Archives{0}, Programs{1}, Audio{2}, Video{3};

// The second member tells a final verdict from one still open, and the third whether a category
// goes with it. Monitored content thus differs from denied content only in the action.
const Verdict Allowed{Verdict::Action{0}, true, false};
const Verdict Open{Verdict::Action{0}, false, false};

Verdict Denied(FileTransferRuleKind category) {
    return {Verdict::Action{1}, true, true, category};
}

Verdict Monitored(FileTransferRuleKind category) {
    return {Verdict::Action{0}, true, true, category};
}

class FileTransferControl : public tests::HostTest {
protected:
    Verdict OfUrl(const char* url) {
        return qor::Fetch(*qor::query_interface_cast<IFileTransferControlUrlAnalyzer>(control),
                          &IFileTransferControlUrlAnalyzer::AnalyzeUrl, url);
    }

    qor::objptr_t<IFileTransferControlSession> OpenSession(const FileTransferSessionParams& params = {}) {
        return qor::Fetch(*qor::query_interface_cast<IFileTransferControlSessionFactory>(control),
                          &IFileTransferControlSessionFactory::CreateSession, &params);
    }

    // Throws if the data is refused, so a returned verdict always follows a successful call. The
    // chunk only refers to the caller's bytes.
    static Verdict Feed(IFileTransferControlSession& session, std::string_view data) {
        const auto chunk = qor::ByteRange::Of(data);
        qor::CheckResult(session.ProcessData(&chunk));
        return qor::Fetch(session, &IFileTransferControlSession::GetVerdict);
    }

    // Refers to the host's own object, so a failure set here reaches the recognition that the
    // control uses.
    host::FormatRecognition& recognition = host.Get<host::Downloads>().recognition;
    const qor::objptr_t<IFileTransferControlSettings> control =
        host.locator.Create<IFileTransferControlSettings>(class_id::FileTransferControl);
};

TEST_F(FileTransferControl, DeniesTheExtensionsOfDeniedCategoriesOnly) {
    // Naming a category twice is accepted and changes nothing in the verdicts.
    ASSERT_EQ(control->SetSettings({{Video, Programs, Audio, Programs}, {Archives}}), qor::result::Ok);
    // Escapes are decoded once: "setup%2E%65X%65" becomes "setup.eXe" and is denied, but
    // "setup.ex%2565" only becomes "setup.ex%65". The extension is sought in the last segment of
    // the path, regardless of case, and not in the host or the query.
    const std::pair<const char*, Verdict> cases[] = {{"http://h/dir/setup.eXe?x=1.txt#y", Denied(Programs)},
                                                     {"http://h/.bat", Denied(Programs)},
                                                     {"http://h/a.ogg", Denied(Audio)},
                                                     {"http://h/setup%2E%65X%65", Denied(Programs)},
                                                     {"http://h/setup.ex%2565", Allowed},
                                                     {"http://h/a.zip", Allowed},
                                                     {"http://h/a?file=b.exe", Allowed},
                                                     {"http://h/a.exe/readme", Allowed},
                                                     {"http://h/a.b\\exe", Allowed},
                                                     {"http://h/exe", Allowed},
                                                     {"http://h/archive.", Allowed},
                                                     {"http://h.exe", Allowed}};
    for (const auto& [url, verdict] : cases) EXPECT_EQ(OfUrl(url), verdict) << url;
    EXPECT_ANY_THROW(OfUrl("http://[::1/a.exe"));
}

TEST_F(FileTransferControl, JudgesContentByTheOrderOfTheLists) {
    // Ogg content fits both Audio and Video, so the first match decides, with the denied list read
    // before the monitored one: {Video, Audio} names Video, and {Programs} followed by {Video,
    // Audio} monitors Video.
    const struct {
        FileTransferControlSettings settings;
        std::string_view content;
        Verdict verdict;
    } cases[] = {{{{Video, Audio}, {}}, "OggS\0..."sv, Denied(Video)},
                 {{{Video}, {Audio}}, "OggS\0..."sv, Denied(Video)},
                 {{{Programs}, {Video, Audio}}, "OggS\0..."sv, Monitored(Video)},
                 {{{Programs}, {}}, "#!/bin/sh", Denied(Programs)},  // of a subcategory
                 {{{Programs}, {}}, "@echo off", Allowed},           // an excluded format
                 {{{}, {}}, "MZ......", Allowed}};
    for (const auto& [settings, content, verdict] : cases) {
        ASSERT_EQ(control->SetSettings(settings), qor::result::Ok);
        EXPECT_EQ(Feed(*OpenSession(), content), verdict) << content;
    }
}

TEST_F(FileTransferControl, SessionDecidesOnceWithTheSettingsItBeganWith) {
    control->SetSettings({{Programs}, {}});
    const auto program = OpenSession(), cutShort = OpenSession();
    // The open sessions must not notice this; with the new, empty settings the program below would
    // be allowed.
    control->SetSettings({});

    EXPECT_EQ(Feed(*program, "M"), Open);
    EXPECT_EQ(Feed(*program, "Z"), Denied(Programs));
    EXPECT_EQ(program->EndOfData(), qor::result::Ok);

    EXPECT_EQ(Feed(*cutShort, "M"), Open);
    // This code is taken as a need for more data and leaves the verdict open, whereas the
    // MediaError set next is handed to the caller.
    recognition.FailWith(qor::result::BufferTooSmall);
    EXPECT_EQ(Feed(*cutShort, "Z"), Open);
    recognition.FailWith(qor::result::MediaError);
    EXPECT_EQ(cutShort->EndOfData(), qor::result::MediaError);
    EXPECT_EQ(Feed(*program, "more"), Denied(Programs)) << "the host is not asked any more";

    recognition.FailWith(qor::result::Ok);
    // The failed attempt left the session undecided, so the end of data can be told again. Now it
    // settles the verdict, and the "Z" that follows no longer changes it.
    EXPECT_EQ(cutShort->EndOfData(), qor::result::Ok);
    EXPECT_EQ(Feed(*cutShort, "Z"), Allowed);
}

TEST_F(FileTransferControl, TellsTheMatcherWhatItKnows) {
    control->SetSettings({});
    host::FormatRecognition::Properties properties;
    // Replaces the properties with each new session, so nothing from an earlier one remains in the
    // text.
    recognition.onDownload = [&](const auto& told) { properties = told; };
    const auto propertiesOf = [&](const FileTransferSessionParams& params) {
        OpenSession(params);
        std::string text;
        for (const auto& [key, value] : properties) {
            // A value is read as a number or else as a string; any other type would leave a null
            // pointer to dereference.
            const auto* number = value.get_if<uint32_t>();
            text += std::to_string(uint32_t(key)) + "=" +
                    (number ? std::to_string(*number) : qor::text::WideToStdString(*value.get_if<qor::WString>())) +
                    ";";
        }
        return text;
    };
    // The path goes without its query, and the media type is cut at the slash. A type of only " ;"
    // is still told, as an empty string, while an empty address and a size of 0 are left out.
    EXPECT_EQ(propertiesOf({"http://h/a/b.txt?q", " text/html; charset=x", 12}), "0=a/b.txt;2=text;4=12;");
    EXPECT_EQ(propertiesOf({"", " ;", 0}), "2=;");
    EXPECT_EQ(propertiesOf({}), "");
}

TEST_F(FileTransferControl, RefusedSettingsChangeNothing) {
    EXPECT_EQ(OfUrl("http://h/a.exe"), Allowed);
    // Before any settings, addresses are simply allowed, but a session is refused.
    EXPECT_EQ(tests::ResultOf([&] { OpenSession(); }), qor::result::NotInitialized);

    control->SetSettings({{Programs}, {}});
    // The known categories end at 3, so this one is rejected as a whole; the next attempt fails in
    // the host. Programs stay denied after both.
    EXPECT_EQ(control->SetSettings({{}, {FileTransferRuleKind{4}}}), qor::result::UnknownException);
    recognition.FailWith(qor::result::NotReady);
    EXPECT_EQ(control->SetSettings({}), qor::result::NotReady);
    EXPECT_EQ(OfUrl("http://h/a.exe"), Denied(Programs));
}

}  // namespace
}  // namespace wd::services::file_transfer_control
