/*
 * Sends downloads of two users through the scenario's pipeline and compares one list of lines: the
 * outcome first, then the events that the download left in the transcript. Settings come from the
 * JSON given to Start and can be changed by a later Play. The last two tests go beneath that: one
 * builds the task's holder around a factory already registered, the other feeds bytes straight to
 * a session made by the provider.
 */
#include "facade_desktop/parental_control_task/filter_holder/filter_holder.h"
#include "host/downloads/downloads.h"
#include "tests/support/scenario_test.h"

namespace wd::file_download_control {
namespace {

using host::Request;
using host::Response;
using testing::ElementsAre;
using testing::EndsWith;
using tests::Lines;

/// Programs are denied to mia, and her audio is monitored.
class Downloads : public tests::ScenarioTest {
protected:
    void SetUp() override {
        // The numbers are single kinds, not bits: the tests below show 1 as programs, 2 as audio
        // and 3 as video. Since dad has no downloads entry, nothing of his is judged.
        Start(R"({"users": {"mia": {"sid": "S-1-5-21-1-2-3-1001", "downloads": {"blocked": 1, "monitored": 2}},
                            "dad": {"sid": "S-1-5-21-1-2-3-1000"}}})");
        Play(R"([{"logOn": "mia"}, {"logOn": "dad"}])");
    }

    /// The outcome, and then the events.
    Lines Download(std::string_view user, const Request& request, const Response& response) {
        Lines lines{DescribeOutcome(pipeline.Send(User(user), request, response), request, response)};
        // Take also empties the transcript, so each call lists the events of its own download
        // alone.
        for (const auto& line : host.transcript.Take()) lines.push_back(line.user + " " + line.event);
        return lines;
    }

    Lines Download(std::string_view user, const std::string& name, std::vector<std::string> chunks) {
        return Download(user, Request::Get("http://h/" + name), Response::Of("text/plain", std::move(chunks)));
    }

    host::Downloads& downloads = host.Get<host::Downloads>();
};

TEST_F(Downloads, BlocksADeniedTypeByExtensionOrContent) {
    // A denial by the name gives the block page and no event, whatever the content; the denial by
    // content below is reported as well.
    EXPECT_THAT(Download("mia", "setup.exe", {"harmless"}), ElementsAre("block page (download of programs)"));
    // The signature MZ is split over two chunks, so it is found only if the first bytes are
    // gathered across chunk borders.
    EXPECT_THAT(
        Download("mia", "notes.txt", {"M", "Z", "more", "and more"}),
        ElementsAre("block page (download of programs)", "mia tries to download http://h/notes.txt (programs)"));
    EXPECT_THAT(Download("dad", "setup.exe", {"MZ......"}), ElementsAre("delivered"));
    EXPECT_EQ(downloads.sink.allowedWithoutCategory, 0u);
}

TEST_F(Downloads, ReportsWhatItAllowsOnce) {
    EXPECT_THAT(Download("mia", "song.mp3", {"ID", "3", "more"}),
                ElementsAre("delivered", "mia downloads http://h/song.mp3 (audio)"));

    // MZ counts only at the start of the content. In "undecided" the data ends after M, which
    // could still have become MZ, so that download passes without a category too; these two make
    // the count of 2, and the song adds nothing.
    EXPECT_THAT(Download("mia", "a.txt", {"plain text", "MZ"}), ElementsAre("delivered"));
    EXPECT_THAT(Download("mia", "undecided", {"M"}), ElementsAre("delivered"));
    EXPECT_EQ(downloads.sink.allowedWithoutCategory, 2u);
}

TEST_F(Downloads, WatchesOnlyTheMethodsThatFetchContent) {
    // The lower-case "patch" shows that the method is compared without regard to case. MZ is
    // denied to mia, so any outcome but "delivered" means that the download was watched.
    for (const auto& [method, isWatched] : {std::pair("patch", true), {"HEAD", false}, {"OPTIONS", false}}) {
        auto request = Request::Get("http://h/a");
        request.method = method;
        EXPECT_EQ(Download("mia", request, Response::Of("text/plain", {"MZ"})).front() != "delivered", isWatched);
    }
}

TEST_F(Downloads, TakesOnlyAProperContentLength) {
    // 4294967295 is the largest uint32_t. 4294967297 is 2^32 + 1 and would become 1 if it were cut
    // to 32 bits, and -1 would become 4294967295; both must give 0 instead.
    const std::pair<const char*, uint32_t> cases[] = {{"12", 12}, {"+12", 12}, {"4294967295", 4294967295}, {"-1", 0},
                                                      {"12x", 0}, {"", 0},     {"4294967297", 0}};
    host::FormatRecognition::Properties properties;
    downloads.recognition.onDownload = [&](const auto& told) { properties = told; };
    for (const auto& [field, expected] : cases) {
        Response response = Response::Page();
        response.SetField("Content-Length", field);
        Download("mia", Request::Get("http://h/a"), response);

        // The length is expected as the last property. One that holds no uint32_t reads as 0, so a
        // missing length and a length of 0 pass alike.
        const auto* length = properties.back().value.get_if<uint32_t>();
        EXPECT_EQ(length ? *length : 0, expected) << field;
    }
}

TEST_F(Downloads, StillBlocksWithoutAPageOrASink) {
    downloads.pages.FailWith(qor::result::NotFound);
    downloads.sink.FailWith(qor::result::NotReady);
    EXPECT_THAT(Download("mia", "setup.exe", {}), ElementsAre("connection closed"));
    EXPECT_THAT(Download("mia", "notes.txt", {"MZ"}), ElementsAre("connection closed"));
    // The trace prints the result code as a signed decimal: -2147483549 is 0x80000063, the
    // NotReady set on the sink above.
    EXPECT_THAT(host.tracer.Texts(qor::TraceLevel::Warning),
                testing::Contains("IFileDownloadControlEventsSink::FileDownloadDenied failed: -2147483549"));
}

TEST_F(Downloads, OneUsersBadSettingsLeaveEverybodysInForce) {
    // Kind 4 is the one refused, and it holds back mia's valid change to 3 as well, so her old
    // denial of programs still stands below.
    EXPECT_THAT(Play(R"({"change": {"users": {"mia": {"downloads": {"blocked": 3}},
                                              "dad": {"downloads": {"blocked": 4}}}}})"),
                ElementsAre(testing::HasSubstr("0x80000072")));
    EXPECT_THAT(Download("mia", "setup.exe", {}), ElementsAre(EndsWith("programs)")));

    // With dad's entry gone the settings are accepted as a whole, and mia's 3 from the refused
    // change takes effect: programs pass and video is denied.
    Play(R"({"change": {"users": {"dad": {"downloads": null}}}})");
    EXPECT_THAT(Download("mia", "setup.exe", {}), ElementsAre("delivered"));
    EXPECT_THAT(Download("mia", "film.mp4", {}), ElementsAre(EndsWith("video)")));
}

TEST_F(Downloads, TheTasksHoldUnregistersBeforeItStops) {
    using parental_control::file_download_control::FileDownloadControl;
    // This is a copy, taken before the holder exists, so its size can be compared with the list
    // after the holder is gone. Its first factory is lent to the holder.
    const auto before = pipeline.Registered()->responses;
    host.tracer.SetLevel(qor::TraceLevel::Progress);

    { const FileDownloadControl started(locator, {.response = {locator, {}, before.at(0).factory.get(), {}}}); }

    EXPECT_EQ(pipeline.Registered()->responses.size(), before.size());
    const std::string name = "wd::parental_control::file_download_control::FileDownloadControl";
    // ElementsAre fixes the order: the filters go first, so that the pipeline no longer hands out
    // sessions of a control that is stopping.
    EXPECT_THAT(host.tracer.Texts(qor::TraceLevel::Progress),
                ElementsAre(name + "::UnregisterFilters FileDownloadControl filters is unregistered",
                            name + "::Stop File Download Control stopped"));
}

TEST_F(Downloads, ControlNeedsNoSinkAndTakesAUsersFirstEntry) {
    const UserId user = u"S-1";
    // One user has three entries: without kinds, with kind 1 and with kind 2. The program is
    // denied in the end, so neither the empty entry nor the last one hides kind 1.
    const FileDownloadSettings settings{
        {user, {}}, {user, {{FileTransferRuleKind{1}}}}, {user, {{FileTransferRuleKind{2}}}}};
    const auto control =
        qor::Fetch(*host.locator.Create<IFileDownloadControlProvider>(class_id::FileDownloadControlProvider),
                   &IFileDownloadControlProvider::CreateFileDownloadControl, &settings, nullptr);

    const FileTransferSessionParams params;
    const auto session = qor::Fetch(*control, &IFileDownloadControlSessionFactory::CreateSession, &user, &params);
    const auto program = qor::ByteRange::Of(std::string_view("MZ"));
    EXPECT_EQ(session->ProcessData(&program), qor::result::Ok);
    EXPECT_TRUE(qor::Fetch(*session, &IFileTransferControlSession::GetVerdict).Denies());
}

}  // namespace
}  // namespace wd::file_download_control
