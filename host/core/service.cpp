#include "host/core/service.h"

#include <cstdlib>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>

#include <cxxabi.h>

namespace host {
namespace {

/// Every live resident object of the host's, and what went wrong with those that are gone.
struct Ledger {
    std::mutex lock;
    std::set<const detail::Tally*> residents;
    std::vector<std::string> gone;
};

Ledger& TheLedger() {
    static Ledger ledger;  // residents of static lifetime may be entered before main
    return ledger;
}

std::string Readable(const std::string& mangled) {
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), &std::free);
    return status == 0 ? name.get() : mangled;
}

/// What is wrong with `object` of the class `name`, if anything: `held` tells how it stands, such as "is held".
std::string Fault(const detail::Tally& object, const std::string& name, const char* held) {
    const uint32_t references = object.References();
    if (references == 1 && !object.WasOverReleased()) return {};
    std::ostringstream text;
    text << Readable(name);
    if (object.WasOverReleased()) text << " was released more often than it was referenced, and";
    text << ' ' << held << ' ' << static_cast<int32_t>(references - 1) << " times beyond its owner's reference";
    return text.str();
}

}  // namespace

namespace detail {

void Enter(const Tally& object) {
    Ledger& ledger = TheLedger();
    const std::lock_guard guard(ledger.lock);
    ledger.residents.insert(&object);
}

void Leave(const Tally& object, const char* name) {
    Ledger& ledger = TheLedger();
    const std::lock_guard guard(ledger.lock);
    ledger.residents.erase(&object);
    if (std::string fault = Fault(object, name, "was destroyed while held"); !fault.empty()) {
        ledger.gone.push_back(std::move(fault));
    }
}

}  // namespace detail

std::vector<std::string> ReferenceFaults() {
    Ledger& ledger = TheLedger();
    const std::lock_guard guard(ledger.lock);
    std::vector<std::string> faults = ledger.gone;
    for (const detail::Tally* object : ledger.residents) {
        if (std::string fault = Fault(*object, object->Name(), "is held"); !fault.empty()) {
            faults.push_back(std::move(fault));
        }
    }
    return faults;
}

void ForgetDestroyedResidents() {
    Ledger& ledger = TheLedger();
    const std::lock_guard guard(ledger.lock);
    ledger.gone.clear();
}

}  // namespace host
