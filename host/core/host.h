#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "host/core/allocator.h"
#include "host/core/clock.h"
#include "host/core/locator.h"
#include "host/core/tracer.h"
#include "host/core/transcript.h"

namespace wd::parental_control {
struct TaskSettings;
}

namespace host {

class Field;

/// What a step of a scenario does, once it has been read whole. It complains only of what cannot be known before it
/// plays, and before it changes anything. It may refer to features, users and applications, which live as long as
/// the host.
using Effect = std::function<void()>;

/// A share of the host: some services, and the parts of a scenario that steer them. Its constructor takes the `Host&`
/// and provides its services to the locator. All of these calls come from one thread.
class Feature {
public:
    virtual ~Feature() = default;

    /// Reads its own top-level fields of a scenario, before the product starts.
    virtual void Configure(const Field& /*scenario*/) {}

    /// The fields that give a step one of its own kinds, such as "logOn". A step has one kind at most, and only the
    /// feature whose kind it is reads it.
    virtual std::vector<std::string_view> StepKinds() const { return {}; }

    /// Reads a step of one of its own kinds whole, and returns what it will do. Every step is read, in order and after
    /// `Configure`, before the first one plays, so this raises `ScenarioError` for a mistake in it and changes nothing
    /// that the product could see.
    virtual Effect Read(const Field& /*step*/) { return {}; }

    // For the controls that the host drives itself. The task has had its turn before. Any of these may raise.
    virtual void OnStart(const wd::parental_control::TaskSettings&) {}
    virtual void OnSettings(const wd::parental_control::TaskSettings&) {}
    virtual void OnStop() {}

    /// The host's process ends, after `OnStop` or in a crash: lets go of every object of the module's, subscribers
    /// included. What a disk would keep stays. `OnStart` may follow.
    virtual void ReleaseModuleObjects() {}
};

/// Stands in for the product. It begins with the core services; features join when they are first asked for.
class Host {
public:
    explicit Host(const wd::ModuleExports& module);
    ~Host();

    template <std::derived_from<Feature> F>
    F& Get() {
        if (Feature* feature = Find(typeid(F))) return static_cast<F&>(*feature);
        auto feature = std::make_unique<F>(*this);
        return static_cast<F&>(*features_.emplace_back(std::move(feature)));
    }

    /// In the order in which they joined: each after those it builds on.
    const std::vector<std::unique_ptr<Feature>>& Features() const { return features_; }

    void ReleaseModuleObjects();

    /// Whether the library could be unloaded now, with all of the host's memory back and every object of the host's
    /// at the count of references that it began with.
    bool IsModuleIdle() const { return IdleFaults().empty(); }

    /// What keeps the library from being idle: its own objects, the blocks of memory it holds, and each object of the
    /// host's whose references are not as they began (`ReferenceFaults`).
    std::vector<std::string> IdleFaults() const;

    const wd::ModuleExports& module;
    Allocator allocator;
    Tracer tracer;
    Clock clock;
    Transcript transcript{clock};
    Locator locator{module};

private:
    Feature* Find(std::type_index type) const;

    std::vector<std::unique_ptr<Feature>> features_;
};

}  // namespace host
