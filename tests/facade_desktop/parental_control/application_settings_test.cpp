#include "host/application_settings/settings_window.h"
#include "host/varnel/framework.h"
#include "platform/region.h"
#include "platform/substitution.h"
#include "tests/support/host_test.h"

namespace wd::parental_control {
namespace {

using namespace testing;
using enum TryAddApplicationResult;
using qor::Fetch;
using qor::ResultCode;
namespace result = qor::result;

fc::GUID CategoryId(uint8_t lastByte) {
    return {.data4 = {0, 0, 0, 0, 0, 0, 0, lastByte}};
}

ApplicationRestriction SomeRestriction() {
    ApplicationRestriction restriction{.leadingFlag = true, .trailingFlag = false};
    restriction.days[0] = {3600, true, false, {{1, 10, 20}, {2, 30, 40}, {3, 50, 86400}}, false, 1800, 600};
    restriction.days[6] = {.usePeriods = true, .useOutage = true};
    return restriction;
}

class ApplicationSettings : public tests::HostTest {
protected:
    ApplicationSettings() {
        Category("games").id = CategoryId(0x42);
        Category("chats").id = CategoryId(0x16);
        Category("board games").parents = {&Category("games")};
    }

    host::Category& Category(std::string_view name) { return host.Get<host::Catalogue>().GetCategory(name); }

    host::Application& Install(std::string_view name, std::string_view category = {}) {
        host::Application& application = installed.Install(name);
        if (!category.empty()) application.category = &Category(category);
        return application;
    }

    host::Application& InstallMakers(std::string_view name) {
        host::Application& application = Install(name, "board games");
        application.signature = {.flags = helpers::ModuleSignatureInfo::Trusted, .signer = u"Tarnwick Lab"};
        return application;
    }

    void Store(uint64_t id) { stored().applications.AppendDefault()->applicationId = id; }
    host::StoredUserSettings& stored() { return store.record.User(u"mia").own; }

    TryAddApplicationResult Add(const host::Application& application) {
        return Fetch(*mia, &IUserApplicationSettings::TryAddApplication, application.path.c_str(), &description);
    }

    static std::vector<ApplicationDescription> Rest(IApplicationEnumerator& enumerator) {
        std::vector<ApplicationDescription> all;
        while (qor::CheckResult(enumerator.MoveNext()) == result::Ok) {
            all.push_back(Fetch(enumerator, &IApplicationEnumerator::GetCurrent));
        }
        return all;
    }

    std::vector<ApplicationDescription> Offered() {
        return Rest(*Fetch(*mia, &IUserApplicationSettings::CreateApplicationEnumerator));
    }

    static auto Is(const host::Application& application) {
        return Field(application.name, &ApplicationDescription::applicationId, application.id);
    }

    host::SettingsWindow& window = host.Get<host::SettingsWindow>();
    host::SettingsStore& store = window.store;
    host::InstalledApplications& installed = window.installed;
    qor::objptr_t<IUserApplicationSettings> mia = (stored(), window.Open("mia"));
    ApplicationDescription description;
};

TEST_F(ApplicationSettings, AddsAnApplicationOnceAndRemovesIt) {
    const auto& paint = Install("paint");
    EXPECT_EQ(Add(paint), AddedWithoutParentCategory);
    EXPECT_EQ(description, (ApplicationDescription{.applicationId = paint.id, .path = paint.path}));
    EXPECT_EQ(Add(paint), AlreadyPresent);
    EXPECT_EQ(store.saves, 1u);
    EXPECT_TRUE(store.record.saved);
    ASSERT_EQ(stored().applications.size(), 1u);
    EXPECT_EQ(stored().applications[0].applicationHash.hash, paint.hash);
    EXPECT_THAT(Offered(), ElementsAre(description));

    EXPECT_EQ(mia->RemoveApplication(paint.id), result::Ok);
    EXPECT_EQ(mia->RemoveApplication(paint.id), ResultCode(0x8000004c));
    EXPECT_EQ(store.saves, 2u);
    EXPECT_THAT(Offered(), IsEmpty());
}

TEST_F(ApplicationSettings, StoresNothingForTheShellTheMakersOwnOrWhatIsOfferedAnyway) {
    const auto& updater = InstallMakers("updater");
    const ApplicationRestriction restriction;
    EXPECT_EQ(Add(installed.shell), NotAdded);
    EXPECT_EQ(Add(updater), NotAdded);
    EXPECT_EQ(Add(Install("chess", "board games")), AlreadyPresent);
    EXPECT_EQ(mia->SetApplicationRestriction(updater.id, &restriction), ResultCode(0x80000066));
    EXPECT_EQ(mia->SetApplicationRestriction(12345, &restriction), result::NotFound);
    EXPECT_EQ(store.saves, 0u);
}

TEST_F(ApplicationSettings, DoesNotAddTwiceWhatItCannotDescribe) {
    const auto& chess = Install("chess", "board games");
    installed.RemoveFile(chess);
    EXPECT_EQ(Add(chess), Added);
    EXPECT_EQ(Add(chess), AlreadyPresent);
    EXPECT_EQ(stored().applications.size(), 1u);
}

TEST_F(ApplicationSettings, ReadsBackTheRestrictionThatWasSet) {
    const auto &paint = Install("paint"), &notes = Install("notes");
    Add(notes);
    ApplicationRestriction restriction = SomeRestriction();
    EXPECT_EQ(mia->SetApplicationRestriction(paint.id, &restriction), result::Ok);
    EXPECT_EQ(Offered().at(0).restriction, restriction);

    std::swap(restriction.days[0], restriction.days[3]);
    EXPECT_EQ(mia->SetApplicationRestriction(paint.id, &restriction), result::Ok);
    ApplicationRestriction bad = restriction;
    bad.days[5].periodsList = {{0, 1, 2}};
    EXPECT_EQ(mia->SetApplicationRestriction(paint.id, &bad), result::UnknownException);

    EXPECT_THAT(Offered(), ElementsAre(Field(&ApplicationDescription::restriction, restriction),
                                       Field(&ApplicationDescription::restriction, ApplicationRestriction())));
    ASSERT_EQ(stored().applications.size(), 2u);
    EXPECT_EQ(stored().applications[1].schedule.days[3].outageDurationInSeconds, 600u);
}

TEST_F(ApplicationSettings, OffersTheHostsApplicationsAndThenTheOtherStoredOnes) {
    const auto &storedMakers = InstallMakers("scanner"), &paint = Install("paint");
    const auto &chess = Install("chess", "board games"), &deleted = Install("go", "board games");
    auto& unreadable = Install("halma", "board games");
    InstallMakers("updater");
    Install("notes");
    Install("poker", "games");  // a category does not lie in itself
    installed.RemoveFile(deleted);
    for (uint64_t id : {uint64_t{12345}, deleted.id, storedMakers.id, chess.id, storedMakers.id, paint.id}) Store(id);
    unreadable.FailWith(result::AccessDenied);

    const auto enumerator = Fetch(*mia, &IUserApplicationSettings::CreateApplicationEnumerator);
    EXPECT_EQ(enumerator->GetCurrent(&description), result::InvalidState);
    EXPECT_THAT(Rest(*enumerator), ElementsAre(Is(paint), Is(chess), Is(storedMakers)));
    EXPECT_EQ(enumerator->MoveNext(), result::False);
    EXPECT_EQ(enumerator->GetCurrent(&description), result::InvalidState);

    mia->RemoveApplication(paint.id);
    mia->RemoveApplication(storedMakers.id);  // only the first of its two records
    EXPECT_EQ(enumerator->Reset(), result::Ok);
    EXPECT_THAT(Rest(*enumerator), ElementsAre(Is(chess), Is(storedMakers)));

    enumerator->Reset();
    installed.categorizer.FailWith(result::AccessDenied);
    EXPECT_EQ(enumerator->MoveNext(), result::AccessDenied);
}

TEST_F(ApplicationSettings, NamesACategoryAndItsParentsEvenInACircle) {
    Category("chess clubs").parents = {&Category("board games"), &Category("chats")};
    Category("games").parents = {&Category("chess clubs")};
    Install("club", "chess clubs");
    EXPECT_THAT(Offered().at(0).parentsCategoryIds, ElementsAre(CategoryId(0x16), CategoryId(0x42)));
    EXPECT_EQ(Offered().at(0).categoryName, u"chess clubs");

    installed.categorizer.localizer.names[Category("chess clubs").id] = u"Schachklubs";
    EXPECT_EQ(Offered().at(0).categoryName, u"Schachklubs");
    installed.categorizer.localizer.FailWith(result::AccessDenied);
    EXPECT_LT(tests::ResultOf([&] { Offered(); }), 0);
}

TEST_F(ApplicationSettings, ListsTheSevenCategoriesAndBlocksThem) {
    installed.categorizer.localizer.names[CategoryId(0x42)] = u"Games";
    mia->SetCategoryBlocked(CategoryId(0x59), true);
    mia->SetCategoryBlocked(CategoryId(0x42), true);
    mia->SetCategoryBlocked(CategoryId(0x59), false);

    qor::Vector<ApplicationCategoryEntry> expected, categories = {{}};
    for (uint8_t id : {0x16, 0x42, 0x19, 0x4b, 0x63, 0x4f, 0x59}) expected.push_back({CategoryId(id)});
    expected[1] = {CategoryId(0x42), u"Games", true};
    EXPECT_EQ(mia->GetApplicationCategories(&categories), result::Ok);
    EXPECT_EQ(categories, expected);
    EXPECT_EQ(stored().categories.size(), 2u);
}

TEST_F(ApplicationSettings, KeepsContentRestrictionsWithoutDuplicates) {
    const ContentRestrictions good{12, true, false, {7, 5}}, duplicate{16, false, true, {5, 7, 5}};
    EXPECT_EQ(mia->SetContentRestrictions(&good), result::Ok);
    EXPECT_EQ(mia->SetContentRestrictions(&good), result::Ok);
    EXPECT_EQ(mia->SetContentRestrictions(&duplicate), ResultCode(0x80000046));
    EXPECT_EQ(store.saves, 2u);
    EXPECT_EQ(Fetch(*mia, &IUserApplicationSettings::GetContentRestrictions), good);
    EXPECT_THAT(Errors(), ElementsAre(HasSubstr("Duplicate categoy specified")));
}

TEST_F(ApplicationSettings, TranslatesWhatTheStorageAnswers) {
    const std::pair<uint32_t, uint32_t> cases[] = {{0x800000d1, 0x80010105},
                                                   {0x800000c2, 0x8000006b},
                                                   {0x800000c5, 0x8000004c},
                                                   {0x8000d002, 0x8000004c},
                                                   {0x80000046, 0x80000046},
                                                   {1, 0},
                                                   {2, 0},
                                                   {3, 0}};
    for (const auto& [answer, expected] : cases) {
        for (auto* operation : {&store.loadResult, &store.saveResult}) {
            stored().userFlag = false;
            *operation = answer;
            EXPECT_EQ(mia->SetUserFlag(true), ResultCode(expected)) << answer;
            *operation = result::Ok;
            EXPECT_EQ(Fetch(*mia, &IUserApplicationSettings::GetUserFlag), expected == 0) << answer;
        }
    }
}

TEST_F(ApplicationSettings, FindsOnlyTheEntryOfARealUser) {
    varnel::cFileHashMD5 otherKind;
    for (const auto* name : {u".DEFAULT", u".child", u"", u"Zoë"}) store.record.User(name);
    store.record.User(u"nothing").settings = nullptr;
    store.record.User(u"foreign").settings = &otherKind;

    for (const auto* name : {".DEFAULT", ".child", "", "nothing", "foreign", "Mia", "mi"}) {
        EXPECT_EQ(window.Open(name)->SetUserFlag(true), ResultCode(0x80000072)) << name;
    }
    EXPECT_THAT(Errors(), Each("User not found"));
    EXPECT_EQ(window.Open("Zoë")->SetUserFlag(true), result::Ok);
    EXPECT_TRUE(store.record.User(u"Zoë").own.userFlag);
    EXPECT_FALSE(stored().userFlag);
}

TEST_F(ApplicationSettings, FailsWhenTheRecordIsMissingOrHollow) {
    store.record.applicationControl = nullptr;
    EXPECT_EQ(mia->SetUserFlag(true), result::UnknownException);
    EXPECT_EQ(window.Open()->SetRatingSystem(RatingSystem::Pegi), result::UnknownException);
    host.Get<host::VarnelFramework>().FailWith(result::OutOfMemory);
    EXPECT_EQ(mia->SetUserFlag(true), result::OutOfMemory);
    EXPECT_EQ(store.saves, 0u);
}

TEST_F(ApplicationSettings, SavesAllOrNothingWhenMemoryRunsOut) {
    host::Allocator& memory = host.Get<host::VarnelFramework>().memory;
    const auto& paint = Install("paint");
    const ApplicationRestriction restriction = SomeRestriction();
    ResultCode answer = result::OutOfMemory;
    for (size_t request = 1; answer == result::OutOfMemory; ++request) {
        ASSERT_EQ(stored().applications.size(), 0u);
        ASSERT_EQ(store.saves, 0u);
        memory.FailRequest(request);
        answer = mia->SetApplicationRestriction(paint.id, &restriction);
    }
    memory.FailRequest(0);
    EXPECT_EQ(answer, result::Ok);
    EXPECT_EQ(Offered().at(0).restriction, restriction);
}

TEST_F(ApplicationSettings, AManagerMadeBeforeConstructHasOnlyTheStore) {
    const auto facade = host.locator.Create<IApplicationSettings>(class_id::ApplicationSettingsFacade);
    EXPECT_LT(qor::query_interface_cast<IFacadeConstruct>(facade)->Construct(nullptr), 0);
    mia = Fetch(*facade, &IApplicationSettings::CreateUserApplicationSettings, "mia");
    const auto& paint = Install("paint");
    qor::Vector<ApplicationCategoryEntry> categories;

    EXPECT_THAT((std::array{mia->GetApplicationCategories(&categories),
                            mia->SetApplicationRestriction(paint.id, &description.restriction),
                            tests::ResultOf([&] { Add(paint); }), tests::ResultOf([&] { Offered(); })}),
                Each(ResultCode(0x80000072)));
    EXPECT_EQ(mia->SetUserFlag(true), result::Ok);
}

TEST_F(ApplicationSettings, KeepsOnlyAKnownRatingSystem) {
    const auto facade = window.Open();
    EXPECT_EQ(facade->SetRatingSystem(RatingSystem::Pegi), result::Ok);
    EXPECT_LT(facade->SetRatingSystem(RatingSystem(3)), 0);
    EXPECT_EQ(Fetch(*facade, &IApplicationSettings::GetRatingSystem), RatingSystem(2));
    store.record.control.ratingSystem = 3;
    RatingSystem system;
    EXPECT_LT(facade->GetRatingSystem(&system), 0);
}

TEST_F(ApplicationSettings, ChoosesTheRatingSystemByCountry) {
    struct : platform::IRegion {
        platform::Error GetUserCountryIso2Name(std::string& out) override {
            if (country) out = country;
            return country ? platform::error::None : platform::error::NotSupported;
        }
        const char* country = nullptr;
    } region;
    const platform::Substitution<platform::IRegion> substitution(region);

    const std::pair<const char*, uint32_t> cases[] = {{"US", 1},    {"GB", 2}, {"CA", 1},
                                                      {nullptr, 2}, {"us", 2}, {"", 2}};
    for (const auto& [country, expected] : cases) {
        region.country = country;
        store.record.control.ratingSystem = 0;
        EXPECT_EQ(window.Open()->SetRatingSystemByRegion(), result::Ok);
        EXPECT_EQ(store.record.control.ratingSystem, expected) << PrintToString(country);
    }
}

}  // namespace
}  // namespace wd::parental_control
