#pragma once

#include "common/ext/orvik/vmapsml/Representation/Style/VMapsMLNetworkRequest.h"
#include "common/ext/orvik/vmapsml/Representation/Style/VMapsMLStyleCaches.h"

#include <map>
#include <set>

namespace Orvik {

/// Supplies the styles that documents name but do not define: from memory, from files or from the style server.
/// Callers that wait for the same name share one request.
///
/// The application owns the one instance through a shared pointer. Main thread only, except for `getCachedStyle`.
/// Callers that still wait when it is destroyed are never answered.
class VMapsMLStyleResolveService : public VMapsMLNetworkRequestDelegate,
                                   public vboost::enable_shared_from_this<VMapsMLStyleResolveService> {
public:
    VMapsMLStyleResolveService();
    ~VMapsMLStyleResolveService() override;

    /// Null while there is no service.
    static VMapsMLStyleResolveService* get();

    /// Any thread, at any time: without a service every name is a miss. A style found in a file stays in memory.
    static VMapsMLStyle::SharedPtr getCachedStyle(const std::string& name, const VMapsMLDelegate::SharedPtr& delegate,
                                                  bool memoryOnly);

    void saveToCache(const VMapsMLStyle::SharedPtr& style, const VMapsMLDelegate::SharedPtr& delegate);
    /// Empties the memory cache and thins out the files.
    void clearCache(int64_t ageSeconds);

    /// The most names in one request; 1 unless set.
    void setMaxResolveStyleCount(int count);

    /// Answers `party` once, if it still exists then: inside this call when the caches hold every name. A name that
    /// the server does not deliver is a `VMapsMLStyleResolvingError`, and is asked for again by the next caller.
    void scheduleResolveAndCacheStyles(const std::vector<std::string>& names,
                                       const vboost::shared_ptr<VMapsMLStyleResolveServiceDelegate>& party,
                                       const VMapsMLDelegate::SharedPtr& delegate,
                                       const VMapsMLErrorCollector::SharedPtr& errors);

    void onRequestCompleted(const VMapsMLNetworkRequest::SharedPtr& request, const std::vector<uint8_t>& body) override;

    /// Names are told apart by this alone, and requested in its descending order.
    static int64_t hash(std::string_view name);

    /// The part of a query that asks for these styles.
    static std::string namesParameter(const std::vector<std::string>& names);

    /// The styles of a reply, plain or gzipped; null when any of it is unusable.
    static vboost::shared_ptr<VMapsMLStyles> parseStyles(const std::vector<uint8_t>& body,
                                                         const VMapsMLDelegate::SharedPtr& delegate);

private:
    struct DelegateInfo;
    struct NetworkRequestState;
    using NamesByHash = std::map<int64_t, std::string>;

    void onNewRequestRecieved(const NamesByHash& names, const VMapsMLDelegate::SharedPtr& delegate);
    void answerWaiting(int64_t nameHash, const VMapsMLStyle::SharedPtr& style);
    static void onSendResultRecieved(DelegateInfo& caller);

    VMapsMLStylesMemCache memCache_;
    VMapsMLStylesFileCache fileCache_;

    size_t maxResolveStyleCount_ = 1;
    /// A hash is a key for as long as its request is under way.
    std::map<int64_t, std::vector<vboost::shared_ptr<DelegateInfo>>> waitingDelegates_;
    std::set<VMapsMLNetworkRequest::SharedPtr> activeRequests_;
};

} // namespace Orvik
