/*
 * Plays a scenario against a module library, or lists the classes that the library serves. Main
 * parses the command line, Run picks the command, and WithLibrary loads the library, builds a Host
 * around its exports, lends that host to the command and then checks that the library lets go.
 * Play hands the scenario to Player and prints the transcript as it grows. Failures travel up to
 * main as exceptions, whose type decides the exit status; complaints go to stderr, so stdout
 * carries only results.
 */
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <span>
#include <sstream>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include <boost/algorithm/string/join.hpp>
#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

#include "host/scenario/classes.h"
#include "host/scenario/player.h"
#include "platform/shared_library.h"
#include "qor/text/cast.h"

namespace host {
namespace {

constexpr const char* Usage = R"(Stands in for the product that loads Tutelix.

usage: tutelix-host play FILE [--json] [--trace LEVEL] [--library PATH]
       tutelix-host classes [--library PATH]

  play FILE        Plays a scenario (see docs/scenarios.md) and prints what the module did.
  classes          Lists the class ids that the library serves.
  --json           Prints one JSON object a line, with "date", "time", "user" and "event".
  --trace LEVEL    Adds the module's traces: 300 errors, 500 warnings, 700 progress, 800 everything.
  --library PATH   The library to load, if not the one beside this program.

Exit status: 0; 1 when the library fails, or cannot unload at the end; 2 for a bad command or scenario.
)";

// BadInput means that the caller must change the command or the scenario; LibraryFailed also
// covers a product that fails to start or stop, which Play reports by returning false.
enum ExitStatus { Success = 0, LibraryFailed = 1, BadInput = 2 };

struct BadCommand : std::runtime_error {
    using runtime_error::runtime_error;
};

// The defaults hold for options that are not given. Words are the arguments that belong to no
// option, in their order: "play day.json --json" leaves {"play", "day.json"}.
struct Options {
    std::vector<std::string> words;
    bool help = false;
    bool json = false;
    int traceLevel = 0;
    std::string library = platform::SharedLibrary::BesideProgram("tutelix");
};

Options ParseOptions(std::span<char*> arguments) {
    Options options;
    for (auto next = arguments.begin(); next != arguments.end();) {
        const std::string argument = *next++;
        // Takes the argument after the option and moves `next` past it, so the loop does not see
        // it again. The view stays valid after the call because it points into the program's own
        // argument array.
        const auto value = [&] {
            if (next == arguments.end()) throw BadCommand(argument + " needs a value");
            return std::string_view(*next++);
        };
        if (argument == "--help") {
            options.help = true;
        } else if (argument == "--json") {
            options.json = true;
        } else if (argument == "--library") {
            options.library = value();
        } else if (argument == "--trace") {
            const std::string_view level = value();
            // The number must reach the end of the argument: "300x" stops at the x and is refused.
            if (std::from_chars(level.begin(), level.end(), options.traceLevel).ptr != level.end()) {
                throw BadCommand("--trace needs a number");
            }
        } else if (argument.starts_with("-")) {
            throw BadCommand("unknown option " + argument);
        } else {
            options.words.push_back(argument);
        }
    }
    return options;
}

// Writes transcript lines in one of two forms. A JSON line carries its own date and can be read
// alone; in the text form a date stands on a line of its own and holds for the lines below it, so
// the same Printer must serve the whole run.
class Printer {
public:
    explicit Printer(bool json) : json_(json) {}

    void Print(const Transcript::Line& line) {
        const auto& [date, time, user, event] = line;
        if (json_) {
            const boost::json::object object{{"date", date}, {"time", time}, {"user", user}, {"event", event}};
            std::cout << boost::json::serialize(object) << '\n';
            return;
        }
        // The exchange stores the new date and returns the old one, so the date is printed only
        // when it changes. `date_` begins empty, which makes the first dated line print its date.
        if (std::exchange(date_, date) != date) std::cout << date << '\n';
        std::cout << time << "  " << std::left << std::setw(3) << user << "  " << event << '\n';
    }

private:
    bool json_;
    std::string date_;
};

Field ReadScenario(const std::string& path) {
    const std::ifstream file(path, std::ios::binary);
    if (!file) throw ScenarioError("cannot be read");
    // The scenario's relative paths begin at its own folder: "plays/day.json" gives "plays", and
    // "day.json" gives ".". Both kinds of slash count, as Windows paths may mix them.
    const size_t slash = path.find_last_of("/\\");
    return Field::Parse((std::ostringstream() << file.rdbuf()).str(), slash == path.npos ? "." : path.substr(0, slash));
}

// Needs two words, which Run has checked. Traces are diverted into the transcript, so they stand
// among the events in the order in which they came.
bool Play(Host& host, const Options& options) {
    const std::string& path = options.words[1];
    host.tracer.SetLevel(qor::TraceLevel{options.traceLevel});
    host.tracer.Divert([&](const Tracer::Record& record) {
        host.transcript.Add("", "trace " + std::to_string(static_cast<int>(record.level)) + ": " + record.text);
    });

    Printer printer(options.json);
    try {
        return Player(host).PlayAll(ReadScenario(path), [&] {
            for (const Transcript::Line& line : host.transcript.Take()) printer.Print(line);
        });
    } catch (const ScenarioError& error) {
        // Field knows the place inside the scenario but not the file, which is added here:
        // "day.json: steps[2].user: no such user".
        throw ScenarioError(path + ": " + error.what());
    }
}

// A class that the library refuses is left out of the list and is no failure, so the result is
// true in every case. Each factory is held only for its own turn of the loop, since WithLibrary
// later expects nothing to be left.
bool ListClasses(Host& host) {
    for (const auto& [id, name] : KnownClasses) {
        qor::objptr_t<qor::IObjectFactory> factory;
        if (qor::Failed(host.module.getObjectFactory(&host.locator, id, factory.put()))) continue;
        std::string number;
        qor::FormatInteger(number, id, qor::Hex32);
        std::cout << number << "  " << name << '\n';
    }
    return true;
}

wd::ModuleExports FindExports(const platform::SharedLibrary& library) {
    // The type of the function is deduced from the member of ModuleExports that receives it, so
    // the lookup and the member cannot disagree. A missing export ends the run before a Host
    // exists.
    const auto find = [&]<class Function>(Function*& function, const char* name) {
        function = library.Find<Function>(name);
        if (!function) throw std::runtime_error(std::string("the library does not export ") + name);
    };
    wd::ModuleExports exports{};
    find(exports.getObjectFactory, "qorGetObjectFactory");
    find(exports.canUnloadModule, "qorCanUnloadModule");
    find(exports.lastReferenceReleased, "LastReferenceReleased");
    return exports;
}

/// Loads the library, runs `command` with a host around it, and sees it go.
bool WithLibrary(const std::string& path, const std::function<bool(Host&)>& command) {
    bool succeeded = false;
    {
        // The order of these three matters: they are destroyed in reverse, so the host goes while
        // the library's code is still loaded.
        const platform::SharedLibrary library(path);
        const wd::ModuleExports exports = FindExports(library);
        Host host(exports);
        succeeded = command(host);
        // The host must give up its own references first, or IdleFaults would count them against
        // the library. The library is told of its last release only once nothing is found to be
        // held.
        host.ReleaseModuleObjects();
        if (const auto faults = host.IdleFaults(); !faults.empty()) {
            throw std::runtime_error("the library still holds objects, memory or references: " +
                                     boost::algorithm::join(faults, "; "));
        }
        exports.lastReferenceReleased();
    }
    // This can be asked only after the block above has ended, for `library` holds the module
    // loaded until then.
    if (platform::SharedLibrary::IsLoaded(path)) throw std::runtime_error("the library did not unload");
    return succeeded;
}

// Help wins over any words and loads nothing. The words must match a command exactly, so "play"
// without a file is a BadCommand.
ExitStatus Run(const Options& options) {
    bool succeeded = true;
    if (options.help) {
        std::cout << Usage;
    } else if (options.words.size() == 2 && options.words[0] == "play") {
        succeeded = WithLibrary(options.library, [&](Host& host) { return Play(host, options); });
    } else if (options.words == std::vector<std::string>{"classes"}) {
        WithLibrary(options.library, ListClasses);
        std::cout << "The library has unloaded.\n";
    } else {
        throw BadCommand(R"(say "play FILE" or "classes")");
    }
    return succeeded ? Success : LibraryFailed;
}

// Hands the status back so that a handler in main can complain and return in one statement.
ExitStatus Complain(std::string_view complaint, ExitStatus status) {
    std::cerr << "tutelix-host: " << complaint << '\n';
    return status;
}

}  // namespace
}  // namespace host

int main(int count, char** arguments) {
    using namespace host;
#ifdef _WIN32
    // A transcript is the same file on every system: no carriage returns before the line ends.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    // BadCommand and ScenarioError are runtime errors too, so their handlers must stand before the
    // one for std::exception; otherwise bad input would end with status 1 instead of 2.
    try {
        return Run(ParseOptions(std::span(arguments, count).subspan(1)));
    } catch (const BadCommand& error) {
        return Complain(error.what() + std::string("; see --help"), BadInput);
    } catch (const ScenarioError& error) {
        return Complain(error.what(), BadInput);
    } catch (const qor::Exception& error) {
        return Complain(qor::text::WideToStdString(qor::GetExceptionDisplayText(error)), LibraryFailed);
    } catch (const std::exception& error) {
        return Complain(error.what(), LibraryFailed);
    }
}
