#include "facade_desktop/common/data_storage_reader/data_storage_reader.h"
#include "host/storage/data_storage.h"
#include "internal/helpers/io_adapters/unsqueeze_to_xml_storage.h"
#include "tests/support/host_test.h"

namespace wd::data_storage_reader {
namespace {

using testing::ElementsAre;
using tests::ResultOf;

class DataStorageReader : public tests::HostTest {
protected:
    /// Each item holds its own name.
    qor::objptr_t<IDataStorage> StorageOf(std::initializer_list<std::string> names) {
        for (const std::string& name : names) disk.SetItem(name, "<Item>" + name + "</Item>");
        return OpenComponentStorage(locator, u"TUTELIX");
    }

    std::vector<std::string> NamesIn(const Files& files) {
        std::vector<std::string> names;
        for (const auto& file : files) {
            qor::types::variant_t value;
            helpers::io_adapters::UnsqueezeToXmlStorage(locator, file.get())->GetValue("", &value, NoOptions);
            names.push_back(qor::text::WideToStdString(*value.get_if<qor::WString>()));
        }
        return names;
    }

    host::DataStorage& disk = host.Get<host::DataStorage>();
};

TEST_F(DataStorageReader, MaskTakesDigitsAndExactNames) {
    const auto storage = StorageOf({"esrb0001.xms", "esrb9999.xms", "ESRB0001.xms", "esrb001.xms", "esrb00a1.xms",
                                    "esrb0001.xms.bak", "db/esrb0002.xms"});
    Files files;
    ReadUnpackedFilesFromStorage(locator, storage.get(), u"", u"esrb????.xms", files);
    EXPECT_THAT(NamesIn(files), ElementsAre("esrb0001.xms", "esrb9999.xms"));

    for (const char16_t* directory : {u"db", u"db/"}) {
        ReadUnpackedFilesFromStorage(locator, storage.get(), directory, u"esrb????.xms", files);
        EXPECT_THAT(NamesIn(files), ElementsAre("db/esrb0002.xms"));
    }
}

TEST_F(DataStorageReader, ReadsOneItemByItsExactName) {
    const auto storage = StorageOf({"a.xms", "b.xms"});
    EXPECT_THAT(NamesIn({ReadUnpackedFileFromStorage(locator, storage.get(), u"", u"b.xms")}), ElementsAre("b.xms"));

    EXPECT_EQ(ResultOf([&] { ReadUnpackedFileFromStorage(locator, storage.get(), u"", u"B.xms"); }),
              qor::result::NotFound);
    EXPECT_THAT(Errors(), ElementsAre("file not found in storage: B.xms"));
}

TEST_F(DataStorageReader, RaisesWhatTheHostAnswers) {
    const auto storage = StorageOf({"a.xms"});
    EXPECT_EQ(ResultOf([&] { OpenComponentStorage(locator, u"OTHER"); }), qor::result::NotFound);
    EXPECT_THROW(OpenComponentStorage(locator, u""), qor::CheckFailedException);

    Files files;
    disk.unpacker.FailWith(qor::result::BasesCorrupted);
    EXPECT_EQ(ResultOf([&] { ReadUnpackedFilesFromStorage(locator, storage.get(), u"", u"a.xms", files); }),
              qor::result::BasesCorrupted);

    host.locator.Withhold({IStorageItemUnpacker::iid});
    EXPECT_THROW(ReadUnpackedFilesFromStorage(locator, storage.get(), u"", u"none", files),
                 qor::CheckResultFailedException);
}

}  // namespace
}  // namespace wd::data_storage_reader
