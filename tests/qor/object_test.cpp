/*
 * Creates small objects through their factories on a simulated host and checks how they share
 * references, refuse interfaces and disappear again. The failure tests follow an exception out of
 * a Boundary, which turns it into a result code and, given a tracer, into a record whose text is
 * compared. Because the records gather in the host's tracer, a test that makes several attempts
 * empties it between them. The last tests check the order in which fetched services are released.
 */
#include "qor/event_dispatcher.h"
#include "qor/object.h"
#include "qor/rtl/guid.h"
#include "tests/support/host_test.h"
#include "tests/support/matchers.h"

namespace qor {
namespace {

using Objects = tests::HostTest;
using testing::ElementsAre;
using testing::StartsWith;
using tests::StartsWithPattern;

// No class here implements this interface, so a request for it drives the refusal paths; its id
// returns in the expected texts as iid = 0x00001001.
struct IMissing : IObject {
    static constexpr InterfaceId iid = 0x1001;
};

struct ISubscription : IObject {
    static constexpr InterfaceId iid = 0x1002;
    virtual ResultCode Subscribe(IRunnable*) = 0;
    virtual ResultCode Unsubscribe(IRunnable*) = 0;
};

// The dispatcher base brings the subscription methods, which leaves only Run to define. The object
// is reachable as IObject through more than one base, so its interface pointers may differ in
// address although they belong to one object.
struct Sample : ObjectBase<IRunnable, EventDispatcher<ISubscription, IRunnable>> {
    using ObjectBase::ObjectBase;
    void Run() override {}
};

struct Needy : Sample {
    // Sample is complete by the time this throws, so the language destroys the base again before
    // the exception leaves the constructor.
    explicit Needy(IServiceLocator* locator) : Sample(locator) { GetInterface<IMissing>(locator); }
};

// A refused factory throws here, whereas the result of the creation itself is returned for the
// test to compare.
template <class T>
ResultCode CreateThroughFactory(IServiceLocator* locator, InterfaceId id, objptr_t<IObject>& object) {
    // Released on return, so the created object has to live on without its factory.
    objptr_t<IObjectFactory> factory;
    CheckResult(GetObjectFactory<T>(locator, factory.put()));
    return factory->CreateInstance(locator, id, reinterpret_cast<void**>(object.put()));
}

TEST_F(Objects, AllInterfacesShareOneLife) {
    objptr_t<IObject> identity;
    ASSERT_EQ(CreateThroughFactory<Sample>(locator, 0, identity), result::Ok);
    auto second = query_interface_cast<ISubscription>(identity);
    // The way back from the second interface must end at the very pointer that creation gave out,
    // while the second interface itself has another address.
    EXPECT_EQ(identity, query_interface_cast<IRunnable>(second).get());
    EXPECT_NE(identity, second.get());
    EXPECT_THROW(query_interface_cast<IMissing>(second), BadQueryInterfaceException);

    // Any non-null value will do: the null found after the refused query can then only have been
    // written by that query.
    void* stale = this;
    EXPECT_EQ(second->QueryInterface(IMissing::iid, &stale), result::InterfaceNotSupported);
    EXPECT_EQ(stale, nullptr);

    // The subscription pointer alone must now keep the object, and with it the module, in use;
    // only its reset makes the module idle.
    identity.reset();
    EXPECT_EQ(host.module.canUnloadModule(), result::False);
    second.reset();
    EXPECT_TRUE(host.IsModuleIdle());
}

TEST_F(Objects, AFailedCreationLeavesNothingBehind) {
    objptr_t<IObject> object;
    // A refused interface leaves no error record: the list below holds just the two failures that
    // follow, the allocation and the throwing constructor.
    EXPECT_EQ(CreateThroughFactory<Sample>(locator, IMissing::iid, object), result::InterfaceNotSupported);
    host.allocator.FailRequest(1);
    EXPECT_EQ(CreateThroughFactory<Sample>(locator, 0, object), result::OutOfMemory);
    EXPECT_EQ(CreateThroughFactory<Needy>(locator, 0, object), result::InterfaceNotSupported);
    EXPECT_THAT(
        Errors(),
        ElementsAre("Exception during object construction: bad allocation",
                    StartsWith("Exception during object construction: GetInterfaceException - "
                               "no such service: 0x80000001 (Interface not supported): iid = 0x00001001. At ")));

    // Without a tracer service the failure cannot be recorded, yet it must still come back as a
    // code and not as an exception.
    host.locator.Withhold({ITracer::iid});
    host.allocator.FailRequest(1);
    EXPECT_EQ(CreateThroughFactory<Sample>(locator, 0, object), result::OutOfMemory);
    EXPECT_FALSE(object);
}

TEST_F(Objects, ExceptionsBecomeFailures) {
    // The parameter is taken by value with its own type, so each call throws exactly the class it
    // was given. The null tracer leaves only the mapping to observe.
    const auto mapped = [](auto exception) { return Boundary(nullptr, [&] { throw exception; }); };
    EXPECT_EQ(mapped(CheckResultFailedException(result::NotFound, u"m")), result::NotFound);
    // An exception that carries a success code must not make the call look successful, so both Ok
    // and False come back as Unexpected.
    EXPECT_EQ(mapped(ResultCodeException(result::Ok, u"m")), result::Unexpected);
    EXPECT_EQ(mapped(CheckResultFailedException(result::False, u"m")), result::Unexpected);
    EXPECT_EQ(mapped(contract::InvariantViolation(u"m")), ResultCode(0x80000074));
    EXPECT_EQ(mapped(CheckFailedException(u"m")), result::UnknownException);
    // This counts as a lack of memory, while out_of_range, which also derives from
    // std::logic_error, gets the general code.
    EXPECT_EQ(mapped(std::length_error("")), result::OutOfMemory);
    EXPECT_EQ(mapped(std::out_of_range("")), result::UnknownException);
    EXPECT_EQ(mapped(42), result::UnknownException);
}

TEST_F(Objects, ATracedExceptionTellsWhereItWasRaised) {
    Boundary(&host.tracer, [] {
        try {
            GuidFromBytes({});
        } catch (const Exception& cause) {
            RuntimeError error(u"outer");
            error.Attach(cause);
            // Throwing a clone shows that a copy keeps its class, the place where it was raised
            // and the attached cause, which follows the semicolon in the record.
            error.Clone()->Rethrow();
        }
    });
    EXPECT_THAT(Errors(), ElementsAre(StartsWithPattern(
                              R"(RuntimeError - outer\. At .*object_test\.cpp\([0-9]+\) ;InvalidArgumentException - )"
                              R"(Incorrect length of guid initialization data: 0x80000046 \(Invalid argument\)\. )"
                              R"(At qor/rtl/guid\.cpp\([0-9]+\) )")));
}

TEST_F(Objects, EveryRaisedFailureSaysWhatFailed) {
    struct Getter : ResidentObject<IRunnable> {
        void Run() override {}
        // Success with a null pointer is the case that Fetch has to tell from a refusal: the first
        // reads "a call answered with no object", the second carries the code of the refusal.
        ResultCode Get(bool succeed, IRunnable** out) {
            *out = nullptr;
            return succeed ? result::Ok : result::AccessDenied;
        }
    } getter;
    const IRunnable* const missing = nullptr;
    // The texts end at "At " because a source position follows, which would change with each edit
    // of the file.
    const struct {
        std::function<void()> raise;
        std::string text;
    } cases[] = {
        {[&] { Check(missing); }, "CheckFailedException - a required object is missing. At "},
        {[] { Check(objptr_t<IRunnable>()); }, "CheckFailedException - a required object is missing. At "},
        {[] { Check(1 > 2); }, "CheckFailedException - a condition does not hold. At "},
        {[] { Check(0u); }, "CheckFailedException - a condition does not hold. At "},
        {[] { Check(false, u"no database"); }, "CheckFailedException - no database. At "},
        {[] { CheckResult(result::NotFound); },
         "CheckResultFailedException - a call failed: 0x8000004c (Not found). At "},
        {[] { CheckOk(result::False, u"no answer"); },
         "CheckResultFailedException - no answer: 0x00000001 (False). At "},
        {[&] { Fetch(getter, &Getter::Get, false); },
         "CheckResultFailedException - a call failed: 0x80000045 (Access denied). At "},
        {[&] { Fetch(getter, &Getter::Get, true); }, "CheckFailedException - a call answered with no object. At "},
        {[&] { GetInterface<IMissing>(locator); },
         "GetInterfaceException - no such service: 0x80000001 (Interface not supported): iid = 0x00001001. At "},
        {[&] { query_interface_cast<IMissing>(&getter); },
         "BadQueryInterfaceException - the object has no such interface: iid = 0x00001001. At "},
        {[] { throw 42; }, "an exception of no known class"},
    };
    for (const auto& [raise, text] : cases) {
        Boundary(&host.tracer, raise);
        // Taking the records empties the tracer, so each case must produce exactly one of its own.
        EXPECT_THAT(host.tracer.Take(), ElementsAre(testing::Field(&host::Tracer::Record::text, StartsWith(text))));
    }
}

TEST_F(Objects, ALastingFailureIsTracedWhenItBeginsOrChanges) {
    LastingFailure failure;
    // Answers "traced" for a new record, "ended" when a success closes a failure, and an empty
    // text when nothing is to be told. The code must come back unchanged even when no record is
    // written.
    const auto attempt = [&](ResultCode answer) {
        try {
            CheckResult(answer);
            return failure.End() ? "ended" : "";
        } catch (...) {
            EXPECT_EQ(failure.TraceCurrentExceptionToResult(&host.tracer, "lookup: "), answer);
        }
        const auto traced = Errors();
        // Empties the tracer, so that the next attempt sees only its own record.
        host.tracer.Take();
        return traced.empty() ? "" : traced.size() == 1 && traced[0].starts_with("lookup: ") ? "traced" : "?";
    };
    using result::AccessDenied, result::NotFound, result::Ok;
    // Three NotFound in a row give one record, and the change to AccessDenied gives another. Ok
    // ends the failure once, after which the same AccessDenied counts as new and is traced again.
    const std::pair<ResultCode, std::string_view> attempts[] = {
        {Ok, ""},           {NotFound, "traced"}, {NotFound, ""}, {NotFound, ""},          {AccessDenied, "traced"},
        {AccessDenied, ""}, {Ok, "ended"},        {Ok, ""},       {AccessDenied, "traced"}};
    for (const auto& [answer, seen] : attempts) EXPECT_EQ(attempt(answer), seen) << answer;
}

TEST(Results, WindowsErrorsAreMapped) {
    // Error 5 and its HRESULT form 0x80070005 give the same code. An error without a counterpart
    // keeps its number: 1702 is 0x6a6 and becomes 0x800706a6, for which there is no text below.
    const std::pair<uint32_t, uint32_t> cases[] = {
        {0, 0},       {5, 0x80000045},         {0x80070005, 0x80000045}, {267, 0x80010103}, {1702, 0x800706a6},
        {0x10000, 0}, {0x80040005, 0x80010100}};
    for (const auto& [error, expected] : cases) EXPECT_EQ(ResultFromWin32Error(error), ResultCode(expected)) << error;
    EXPECT_TRUE(GetResultText(ResultCode(0x800706a6)) == u"Unknown result code");
    EXPECT_TRUE(GetResultText(ResultCode(0x8001010a)) == u"Unknown platform result code");
}

TEST_F(Objects, ADeliveryKeepsTheSubscribersItBeganWith) {
    const auto dispatcher = CreateInstance<Sample>(locator), subscriber = CreateInstance<Sample>(locator);
    EXPECT_EQ(dispatcher->Unsubscribe(subscriber.get()), result::NotFound);
    dispatcher->Subscribe(subscriber.get());
    dispatcher->Subscribe(subscriber.get());

    // The list is fixed at this point: it still holds both entries after one is removed, so a
    // delivery can walk it while subscribers come and go. Subscribing twice counts twice, and one
    // Unsubscribe takes away one entry.
    const auto delivery = dispatcher->GetSubscribers();
    EXPECT_EQ(dispatcher->Unsubscribe(subscriber.get()), result::Ok);
    EXPECT_EQ(delivery->size(), 2u);
    EXPECT_EQ(dispatcher->GetSubscribers()->size(), 1u);
}

template <InterfaceId Id>
struct INumbered : IObject {
    static constexpr InterfaceId iid = Id;
};

/// Services 1 to 3, which write down when they are fetched and released.
struct LoggingLocator : ResidentObject<IServiceLocator> {
    // The counts returned are constants, since the services are members of the locator and are not
    // destroyed by Release.
    template <InterfaceId Id>
    struct Service : INumbered<Id> {
        explicit Service(std::vector<std::string>& log) : log(log) {}
        uint32_t AddRef() override { return log.push_back("fetch " + std::to_string(Id)), 2; }
        uint32_t Release() override { return log.push_back("release " + std::to_string(Id)), 1; }
        ResultCode QueryInterface(InterfaceId, void**) override { return result::InterfaceNotSupported; }
        std::vector<std::string>& log;
    };

    ResultCode GetInterface(InterfaceId id, uint32_t, IObject** out) override {
        IObject* const services[] = {&first, &second, &third};
        // Ids start at 1 and the array at 0, so id 3 picks services[2]; the id of IMissing lies
        // beyond the end and is refused.
        if (id < 1 || id > std::size(services)) return result::InterfaceNotSupported;
        (*out = services[id - 1])->AddRef();
        return result::Ok;
    }

    // Must stay ahead of the services, which write to it through a reference and are destroyed
    // before it.
    std::vector<std::string> log;
    Service<1> first{log};
    Service<2> second{log};
    Service<3> third{log};
};

TEST(ServiceProvider, ReleasesInTheReverseOrderOfFetching) {
    LoggingLocator locator;
    { const ServiceProvider<INumbered<1>, INumbered<2>, INumbered<3>> services(&locator); }
    EXPECT_THAT(locator.log, ElementsAre("fetch 1", "fetch 2", "fetch 3", "release 3", "release 2", "release 1"));

    locator.log.clear();
    using Incomplete = ServiceProvider<INumbered<2>, INumbered<1>, IMissing, INumbered<3>>;
    // The third fetch fails, so service 3 is never asked for, and the two already held are
    // released, the latest first.
    EXPECT_THROW(Incomplete{&locator}, GetInterfaceException);
    EXPECT_THAT(locator.log, ElementsAre("fetch 2", "fetch 1", "release 1", "release 2"));
}

}  // namespace
}  // namespace qor
