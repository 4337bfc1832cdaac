#include "host/web_sites/categorizer.h"

#include "host/scenario/field.h"

namespace host {
namespace {

using namespace wd::categorizer;

class PageSession : public qor::SimpleObjectBase<ISession2> {
public:
    PageSession(Categorizer& owner, qor::WString url, CategorizationEntries known, ICategorizationEvents2* events)
        : owner_(owner), url_(std::move(url)), known_(std::move(known)), events_(events) {
        Report(known_);
    }

    qor::ResultCode ProcessData(const qor::ByteRange* data, bool* needMoreData) override {
        return owner_.Serve([&] {
            ++owner_.chunks;
            *needMoreData = !owner_.pageWords.empty();
            if (*needMoreData) page_ += data->text();
        });
    }

    qor::ResultCode EndOfData() override {
        return owner_.Serve([&] { Report(Guesses(CategorizationEntry::Heuristic)); });
    }

    qor::ResultCode GetResult(CategorizationResult* result) override {
        return owner_.Serve([&] {
            result->categories = known_;
            result->heuristicCategories = Guesses(CategorizationEntry::HeuristicGuess);
        });
    }

private:
    CategorizationEntries Guesses(int8_t reason) const {
        CategorizationEntries guesses;
        for (const auto& [word, ids] : owner_.pageWords) {
            if (page_.find(word) == page_.npos) continue;
            for (const uint32_t id : ids) guesses.push_back({id, reason});
        }
        return guesses;
    }

    void Report(const CategorizationEntries& categories) {
        if (events_ && !categories.empty()) std::exchange(events_, nullptr)->VerdictProvided({url_, {}, categories});
    }

    Categorizer& owner_;
    const qor::WString url_;
    const CategorizationEntries known_;
    qor::objptr_t<ICategorizationEvents2> events_;  ///< Null once it has been told.
    std::string page_;
};

}  // namespace

Categorizer::Categorizer(Host& host) : sites_(host.Get<Sites>()) {
    host.locator.Provide<ICategorizerSource>(*this);
    host.locator.Provide<ICategorizerSource>(*this, WebActivityInstance);
}

void Categorizer::Configure(const Field& scenario) {
    for (const Field& word : scenario["pageWords"].Members()) pageWords[word.Name()] = ReadCategoryIds(word);
}

qor::ResultCode Categorizer::GetUrlCategorizerFactory(IUrlCategorizerFactory** factory) {
    return Serve([&] { HandOut(*this, factory); });
}

qor::ResultCode Categorizer::GetSessionCategorizer(ISessionCategorizer** categorizer) {
    return Serve([&] { HandOut(*this, categorizer); });
}

qor::ResultCode Categorizer::CreateUrlCategorizer(CategorizerMode wanted, ICategorizationEvents2*,
                                                  IUrlCategorizer2** categorizer) {
    return Serve([&] {
        mode = wanted;
        HandOut(*this, categorizer);
    });
}

qor::ResultCode Categorizer::CreateSession(const CategorizerSessionRequest* request, ICategorizationEvents2* events,
                                           ISession2** session) {
    return Serve([&] {
        mode = request->mode;
        *session = Make<PageSession>(*this, request->url, sites_.Of(request->url).categories, events).detach();
    });
}

qor::ResultCode Categorizer::Categorize(const qor::WString& url, CategorizationResult* result) {
    return Serve([&] {
        ++categorizations;
        result->categories = sites_.Of(url).categories;
        result->isCategorized = !result->categories.empty();
    });
}

qor::ResultCode Categorizer::CategorizeAsync(const qor::WString&, IOnUrlCategorizerAsyncCompleted2*,
                                             qor::IObject** request) {
    return Serve([&] {
        ++asyncCategorizations;
        HandOut(*Identity(), request);
    });
}

}  // namespace host
