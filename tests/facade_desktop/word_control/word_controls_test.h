#pragma once

#include "api/task/settings.h"
#include "host/http/pipeline.h"
#include "host/key_words/word_controls.h"
#include "tests/support/host_test.h"

namespace tests {

/// Mia has both controls switched on; her father has neither.
class WordControlsTest : public HostTest {
protected:
    WordControlsTest() {
        settings.users.push_back({mia.principalId,
                                  {.personalInfoControlEnabled = true,
                                   .personalInfo = {{u"Müller", u"surname"}, {u"555-0100", u"<phone>"}, {u"€😀"}},
                                   .keywordControlEnabled = true,
                                   .keywords = {{true, u"casino"}, {true, u"poker"}}}});
    }

    std::string Outcome(const host::User& user, const host::Request& request) {
        return DescribeOutcome(pipeline.Send(user, request), request, host::Response::Page());
    }

    std::string Post(std::vector<std::string> chunks) {
        return Outcome(mia, host::Request::Post("http://a.example/", std::move(chunks)));
    }

    /// What the sinks were told since the last call.
    std::vector<std::string> Reports() {
        std::vector<std::string> reports;
        for (const auto& line : host.transcript.Take()) {
            if (line.event.find("send") != std::string::npos) reports.push_back(line.user + ' ' + line.event);
        }
        return reports;
    }

    host::WordControls& controls = host.Get<host::WordControls>();
    host::Pipeline& pipeline = host.Get<host::Pipeline>();
    const host::User& mia = host.Get<host::Users>().Add("mia", u"S-1-5-21-1-2-3-1001");
    const host::User& father = host.Get<host::Users>().Add("father", u"S-1-5-21-1-2-3-1000");
    wd::parental_control::TaskSettings settings;
};

}  // namespace tests
