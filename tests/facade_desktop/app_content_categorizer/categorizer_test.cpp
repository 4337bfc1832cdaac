/*
 * Stores small XML rating databases in a fake host storage, builds a categorizer over them and
 * asks it for games by id. The helper functions compose the XML, and the fixture turns a digit
 * into the same GUID that they write, so a test names a game by one digit. Later changes reach the
 * categorizer in two steps, a verification that prepares new data and a commit that puts it to
 * use. The tests settle which file and entry win, what damage is tolerated at the first build and
 * in an update, and how creation and release behave.
 */
#include "api/app_content_categorizer.h"
#include "host/storage/data_storage.h"
#include "tests/support/host_test.h"

namespace wd::app_content_categorizer_facade::deterministic {
namespace {

// Cannot be mistaken for a rating, since even an entry with the age "-1" is read as 255.
constexpr int Unknown = -1;

/// The id of game `digit`, "00112233-…-ff" with that first digit.
std::string Id(char digit) {
    // The last groups mix upper and lower case, so a lookup succeeds only if hex digits of both
    // cases are read.
    return digit + std::string("0112233-4455-6677-8899-AAbbCCddEEff");
}

std::string App(const std::string& id, const std::string& age, const std::string& body = "") {
    return "<App Id='" + id + "' Age='" + age + "'>" + body + "</App>";
}

// The count need not match the entries: databases with two entries keep the default "1" and both
// are found. A count of "0", however, leaves the file's entries unused.
std::string Database(const std::string& applications, const std::string& count = "1") {
    return "<Ratings><Summary Version='1' PackageVersion='p' ApplicationsCount='" + count + "'/><Applications>" +
           applications + "</Applications></Ratings>";
}

class Ratings : public tests::HostTest {
protected:
    void Create(RatingSystem system = RatingSystem::Esrb) {
        categorizer = qor::Fetch(*factory, &IAppContentCategorizerFactory::CreateAppContentCategorizer, system);
    }

    qor::Optional<AppContentInfo> Lookup(uint8_t digit) {
        qor::Hash16 id;
        // Gives the bytes 00, 11, 22 up to ff. The last is 15 * 0x11 = 255, which still fits. The
        // next line then makes the first byte 0x10 for digit 1, matching the "10" that starts
        // Id('1').
        for (uint8_t i = 0; i < id.size(); ++i) id[i] = i * 0x11;
        id[0] = digit << 4;
        return qor::Fetch(*categorizer, &IAppContentCategorizer::GetApplicationInfo, qor::GuidFromBytes(id));
    }

    int Age(uint8_t digit) {
        const auto info = Lookup(digit);
        return info ? info->ageRequirements : Unknown;
    }

    host::DataStorage& storage = host.Get<host::DataStorage>();
    const qor::objptr_t<IAppContentCategorizerFactory> factory =
        host.locator.Create<IAppContentCategorizerFactory>(class_id::ApplicationContentCategorizerFactory);
    qor::objptr_t<IAppContentCategorizer> categorizer;
};

TEST_F(Ratings, TheFirstEntryOfTheFirstDatabaseOfTheSchemeAnswers) {
    // If this file counted, game 1 would be rated 1. The expected 12 shows that it is passed over,
    // and also that the 13 later in the same file and the 14 in the next file lose.
    storage.SetItem("esrb0002.xms", Database(App(Id('1'), "1"), "0"));
    storage.SetItem("esrb0004.xms", Database(App(Id('1'), "12", "<Categories><A Id='9'/><B Id='4'/></Categories>") +
                                             App(Id('1'), "13")));
    storage.SetItem("esrb0005.xms", Database(App(Id('1'), "14") + App(Id('9'), "16")));
    storage.SetItem("pegi0001.xms", Database(App(Id('1'), "7")));

    Create(RatingSystem{0x101});
    EXPECT_EQ(*Lookup(1), (AppContentInfo{12, {9, 4}}));
    // Game 9 is only in the last esrb file, so a miss in one database must lead on to the next.
    EXPECT_EQ(Age(9), 16);
    EXPECT_EQ(Age(2), Unknown);

    Create(RatingSystem{0});
    EXPECT_EQ(Age(1), 7);
}

// In order: no XML at all, the wrong root element, a count that is no number, and a missing
// Applications element.
const std::string DamagedDatabases[] = {
    "not a database",
    "<Summary Version='x'/>",
    Database(App(Id('1'), "18"), "many"),
    "<Ratings><Summary Version='1' ApplicationsCount='1'/></Ratings>",
};

TEST_F(Ratings, AnUpdateWithADamagedDatabaseIsRefusedWhole) {
    storage.SetItem("esrb0001.xms", Database(App(Id('1'), "12")));
    Create();
    EXPECT_EQ(Age(1), 12);
    for (const std::string& database : DamagedDatabases) {
        // The first file of the update is sound and would raise the age to 16. It must stay 12,
        // because one damaged file rejects the sound one with it.
        EXPECT_TRUE(
            qor::Failed(storage.Update({{"esrb0001.xms", Database(App(Id('1'), "16"))}, {"esrb0002.xms", database}})))
            << database;
        EXPECT_EQ(Age(1), 12) << database;
    }
    EXPECT_TRUE(host.tracer.Mentions("Load database failed: ResultCodeException - OpenXmlStorage"));
}

TEST_F(Ratings, TheFirstBuildTakesTheDatabasesThatCanBeRead) {
    for (const std::string& database : DamagedDatabases) {
        storage.SetItem("esrb0001.xms", database);
        storage.SetItem("esrb0002.xms", Database(App(Id('1'), "12") + App(Id('2'), "18")));
        Create();
        EXPECT_EQ(Age(1), 12) << database;
        EXPECT_EQ(Age(2), 18) << database;

        // With none that can be read, no game is rated, until an update brings one.
        storage.SetItem("esrb0002.xms", database);
        Create();
        EXPECT_EQ(Age(1), Unknown) << database;
        // The second file is given no value, so the damaged text is not part of what this update
        // brings.
        EXPECT_EQ(storage.Update({{"esrb0001.xms", Database(App(Id('1'), "16"))}, {"esrb0002.xms", std::nullopt}}),
                  qor::result::Ok);
        EXPECT_EQ(Age(1), 16) << database;
    }
}

// Ages are parsed as whole numbers and then cut to a byte: 300 - 256 = 44, and -1 becomes 255. A
// trailing blank, an empty age or 2^32 makes the entry unknown. So does an id that is too long,
// lacks the dash at index 13 or ends in "g", as does a category without an Id. Game 2 follows in
// each case to show that reading goes on.
TEST_F(Ratings, ADamagedEntryIsSkippedAlone) {
    const struct {
        std::string entry;
        int age;
    } cases[] = {
        {App(Id('1'), "300"), 44},
        {App(Id('1'), "-1"), 255},
        {App(Id('1'), "+7"), 7},
        {App(Id('1'), "7 "), Unknown},
        {App(Id('1'), ""), Unknown},
        {App(Id('1'), "4294967296"), Unknown},
        {App(Id('1') + "0", "7"), Unknown},
        {App(Id('1').replace(13, 1, "0"), "7"), Unknown},
        {App(Id('1').replace(35, 1, "g"), "7"), Unknown},
        {App(Id('1'), "7", "<Categories><Category/></Categories>"), Unknown},
        {"<app Id='" + Id('1') + "' Age='7'/>", Unknown},
    };
    for (const auto& [entry, age] : cases) {
        storage.SetItem("esrb0001.xms", Database(entry + App(Id('2'), "18")));
        Create();
        EXPECT_EQ(Age(1), age) << entry;
        EXPECT_EQ(Age(2), 18) << entry;
    }
}

TEST_F(Ratings, AnUpdateTakesEffectOnlyWhenItIsCommitted) {
    Create();
    // With no database at all a lookup fails, unlike one with damaged files, which finds nothing.
    // The failure is not kept: the same categorizer answers once a file is stored.
    EXPECT_EQ(tests::ResultOf([&] { Age(1); }), qor::result::UnknownException);
    storage.SetItem("esrb0001.xms", Database(App(Id('1'), "12")));
    EXPECT_EQ(Age(1), 12);

    // Held by value, because it is called again after the categorizer is gone.
    const auto events = storage.subscription.subscribers.Get()->at(0);
    const auto rating = [](const char* age) {
        return host::DataStorage::Open({{"esrb0001.xms", Database(App(Id('1'), age))}});
    };
    const auto empty = host::DataStorage::Open({});
    EXPECT_EQ(events->VerifyStorage(rating("14").get(), nullptr), qor::result::Ok);
    EXPECT_EQ(events->VerifyStorage(rating("16").get(), nullptr), qor::result::Ok);
    EXPECT_EQ(Age(1), 12);
    // The commit is handed an empty storage and still yields 16, so it uses what the latest
    // verification prepared and not its own argument.
    EXPECT_EQ(events->ChangesCommited(empty.get(), nullptr), qor::result::Ok);
    EXPECT_EQ(Age(1), 16);

    // A failed verification also drops what an earlier one has prepared.
    events->VerifyStorage(rating("18").get(), nullptr);
    EXPECT_TRUE(qor::Failed(events->VerifyStorage(empty.get(), nullptr)));
    EXPECT_EQ(events->ChangesCommited(empty.get(), nullptr), qor::result::Ok);
    EXPECT_EQ(Age(1), 16);

    categorizer.reset();
    EXPECT_TRUE(storage.subscription.subscribers.Get()->empty());
    // The same empty storage failed verification above. With the categorizer released there is
    // nothing left to refuse it.
    EXPECT_EQ(events->VerifyStorage(empty.get(), nullptr), qor::result::Ok);
}

TEST_F(Ratings, AnUpdateMayComeBeforeSubscribeReturns) {
    struct Eager : host::Service<IDataStorageSubscription> {
        qor::ResultCode Subscribe(const qor::WString&, ::storage::IDataStorageEvents* events) override {
            const auto content = host::DataStorage::Open({{"esrb0001.xms", Database(App(Id('1'), "12"))}});
            events->VerifyStorage(content.get(), nullptr);
            return events->ChangesCommited(content.get(), nullptr);
        }
        qor::ResultCode Unsubscribe(const qor::WString&, ::storage::IDataStorageEvents*) override {
            return qor::result::Ok;
        }
    } eager;
    host.locator.Provide<IDataStorageSubscription>(eager);
    Create();
    EXPECT_EQ(Age(1), 12);
    // The fixture's categorizer would outlive the local service, so it is released while
    // Unsubscribe can still be called on it.
    categorizer.reset();
}

TEST_F(Ratings, ACategorizerNeedsItsComponent) {
    const ConstructParameters nameless{.componentName = {}};
    // The empty name is accepted here and only makes the creation below fail.
    EXPECT_EQ(qor::query_interface_cast<IConstruct>(factory)->Construct(&nameless), qor::result::Ok);
    EXPECT_EQ(tests::ResultOf([&] { Create(); }), qor::result::UnknownException);
}

}  // namespace
}  // namespace wd::app_content_categorizer_facade::deterministic
