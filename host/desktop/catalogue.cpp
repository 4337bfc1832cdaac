#include "host/desktop/catalogue.h"

#include <charconv>

#include "host/scenario/field.h"
#include "qor/text/cast.h"

namespace host {
namespace {

/// FNV-1a, which is the same on every system.
uint64_t Digest(std::string_view text) {
    uint64_t digest = 0xcbf29ce484222325;
    for (uint8_t byte : text) digest = (digest ^ byte) * 0x100000001b3;
    return digest;
}

qor::Hash16 MadeUpBytes(const std::string& name) {
    return std::bit_cast<qor::Hash16>(std::array{Digest(name), Digest(name + "+")});
}

qor::Hash16 ReadBytes(const Field& field) {
    const std::string digits = field.Text();
    qor::Hash16 bytes{};
    if (digits.size() != 2 * bytes.size() || digits.find_first_not_of("0123456789abcdefABCDEF") != digits.npos) {
        field.Fail("must be 32 hexadecimal digits");
    }
    for (size_t i = 0; i < bytes.size(); ++i) std::from_chars(&digits[2 * i], &digits[2 * i] + 2, bytes[i], 16);
    return bytes;
}

class ParentEnumerator : public qor::SimpleObjectBase<app_ctrl::ICategoryEnumerator> {
public:
    explicit ParentEnumerator(const Category& category) : rest_(category.parents) {}

    qor::ResultCode Next(app_ctrl::ICategory** category) override {
        if (rest_.empty()) return qor::result::False;
        HandOut(*rest_.front(), category);
        rest_ = rest_.subspan(1);
        return qor::result::Ok;
    }

private:
    std::span<Category* const> rest_;
};

}  // namespace

Category::Category(std::string_view name) : name(name), id(qor::GuidFromBytes(MadeUpBytes(this->name))) {}

qor::ResultCode Category::GetId(fc::GUID* out) {
    return Serve([&] { *out = id; });
}

qor::ResultCode Category::GetName(qor::WString* out) {
    return Serve([&] { *out = qor::text::NarrowToWide(name); });
}

qor::ResultCode Category::GetParents(app_ctrl::ICategoryEnumerator** out) {
    if (parents.empty()) return qor::result::False;
    return Serve([&] { *out = Make<ParentEnumerator>(*this).detach(); });
}

Application::Application(std::string_view name)
    : name(name),
      id(Digest(name)),
      hash(MadeUpBytes(this->name)),
      path(qor::text::NarrowToWide("C:\\Programs\\" + this->name + ".exe")),
      isBrowser(name == "browser") {}

qor::ResultCode Application::GetId(uint64_t* out) {
    return Serve([&] { *out = id; });
}

qor::ResultCode Application::GetExecutableModule(app_ctrl::IModule** out) {
    return Serve([&] { HandOut(*this, out); });
}

qor::ResultCode Application::GetPath(qor::WString* out) {
    return Serve([&] { *out = path; });
}

qor::ResultCode Application::GetSignature(wd::helpers::ModuleSignatureInfo* out) {
    return Serve([&] { *out = signature; });
}

Catalogue::Catalogue(Host& host) {
    host.locator.Provide<app_ctrl::IFileHashProvider>(*this);
}

Application& Catalogue::GetApplication(std::string_view name) {
    const std::lock_guard guard(lock_);
    return applications_.try_emplace(std::string(name), name).first->second;
}

Category& Catalogue::GetCategory(std::string_view name) {
    const std::lock_guard guard(lock_);
    return categories_.try_emplace(std::string(name), name).first->second;
}

std::vector<Application*> Catalogue::Applications() {
    const std::lock_guard guard(lock_);
    std::vector<Application*> all;
    for (auto& [name, application] : applications_) all.push_back(&application);
    return all;
}

qor::ResultCode Catalogue::GetHash(app_ctrl::IModule* module, qor::Hash16* hash) {
    return Serve([&] { *hash = static_cast<Application*>(module)->hash; });
}

void Catalogue::Configure(const Field& scenario) {
    for (const Field& field : scenario["categories"].Members()) {
        Category& category = GetCategory(field.Name());
        if (field["id"]) category.id = qor::GuidFromBytes(ReadBytes(field["id"]));
        for (const Field& parent : field["in"].Items()) category.parents.push_back(&GetCategory(parent.Text()));
    }
    for (const Field& field : scenario["applications"].Members()) {
        Application& application = GetApplication(field.Name());
        if (field["id"]) application.id = field["id"].Number();
        if (field["hash"]) application.hash = ReadBytes(field["hash"]);
        if (field["path"]) application.path = field["path"].Wide();
        if (field["category"]) application.category = &GetCategory(field["category"].Text());
        if (field["signer"]) {
            application.signature = {.flags = wd::helpers::ModuleSignatureInfo::Trusted,
                                     .signer = field["signer"].Wide()};
        }
        application.isBrowser = field["browser"].Flag(application.isBrowser);
    }
}

}  // namespace host
