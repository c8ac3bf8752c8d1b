/*
 * Answers requests for named styles from the memory cache, then from the file cache, and sends
 * what is left to the server in batches. A caller is entered under the hash of each name it lacks;
 * a reply is parsed, cached and dealt out by those hashes, and the caller is told when its last
 * name is settled. The mutex covers the instance pointer and the two caches, but not the waiting
 * lists and active requests, which belong to one thread.
 */
#include "common/ext/orvik/vmapsml/Representation/Style/VMapsMLStyleResolveService.h"

#include "common/ext/orvik/vmapsml/Common/VMapsMLTags.h"
#include "common/ext/orvik/vmapsml/Representation/Style/VMapsMLStyles.h"
#include "common/src/io/Gzip.h"
#include "common/src/io/XmlUtils.h"
#include "common/src/util/UrlCoder.h"
#include "pal/core/Text.h"
#include "pal/device/Device.h"

#include <tinyxml.h>

#include <algorithm>

namespace Orvik {
namespace {

// The density at which the scale factor is 1: a screen of 240 dots per inch asks for
// `scalefactor=1.5`.
constexpr float BASELINE_DPI = 160;

/// Guards the instance and its caches against parses on the worker. Recursive, because parsing a cache file asks the
/// memory cache.
std::recursive_mutex cacheMutex;
VMapsMLStyleResolveService* instance = nullptr;

std::string requestPath(const std::vector<std::string>& names)
{
    return Text::format("/styles/style?scalefactor=%.1f&inline&gzip",
                        static_cast<double>(kdDotsPerInchVRL() / BASELINE_DPI)) +
           VMapsMLStyleResolveService::namesParameter(names);
}

} // namespace

/// A caller that waits for the server.
struct VMapsMLStyleResolveService::DelegateInfo {
    // Weak, so that a slow request does not keep the party alive.
    vboost::weak_ptr<VMapsMLStyleResolveServiceDelegate> serviceDelegate;
    VMapsMLErrorCollector::SharedPtr errors;
    StylesMap answeredStyles;
    // Counts distinct missing names, not requests. The caller is answered when it falls to 0.
    size_t pendingCount = 0;
    // One undelivered name sets this, yet the styles that did arrive are still handed over.
    bool failed = false;
};

struct VMapsMLStyleResolveService::NetworkRequestState : VMapsMLNetworkRequest::State {
    // What the request asked for. Each of these must be answered even if the reply leaves it out,
    // or its callers would wait on.
    std::vector<int64_t> hashes;
    VMapsMLDelegate::SharedPtr delegate;
};

VMapsMLStyleResolveService::VMapsMLStyleResolveService()
{
    const std::lock_guard lock(cacheMutex);
    instance = this;
}

VMapsMLStyleResolveService::~VMapsMLStyleResolveService()
{
    // The caches are destroyed only after this body. A lookup on another thread holds the same
    // lock, so it either ends first or finds no instance.
    const std::lock_guard lock(cacheMutex);
    // A newer service may have taken the place already, and must then stay registered.
    if (instance == this)
        instance = nullptr;
}

VMapsMLStyleResolveService* VMapsMLStyleResolveService::get()
{
    const std::lock_guard lock(cacheMutex);
    return instance;
}

VMapsMLStyle::SharedPtr VMapsMLStyleResolveService::getCachedStyle(const std::string& name,
                                                                   const VMapsMLDelegate::SharedPtr& delegate,
                                                                   bool memoryOnly)
{
    const std::lock_guard lock(cacheMutex);
    if (!instance)
        return nullptr;
    VMapsMLStyle::SharedPtr style = instance->memCache_.getCachedStyle(name);
    if (style || memoryOnly)
        return style;
    style = instance->fileCache_.getCachedStyle(name, delegate);
    if (style)
        instance->memCache_.saveToCache(style);
    return style;
}

void VMapsMLStyleResolveService::saveToCache(const VMapsMLStyle::SharedPtr& style,
                                             const VMapsMLDelegate::SharedPtr& delegate)
{
    const std::lock_guard lock(cacheMutex);
    memCache_.saveToCache(style);
    fileCache_.saveToCache(style, delegate);
}

void VMapsMLStyleResolveService::clearCache(int64_t ageSeconds)
{
    const std::lock_guard lock(cacheMutex);
    memCache_.clearCache();
    fileCache_.clearCache(ageSeconds);
}

void VMapsMLStyleResolveService::setMaxResolveStyleCount(int count)
{
    // At least 1: with 0 the batch loop in `onNewRequestRecieved` would never advance, and a
    // negative count would turn into a huge one.
    maxResolveStyleCount_ = static_cast<size_t>(std::max(count, 1));
}

void VMapsMLStyleResolveService::scheduleResolveAndCacheStyles(
    const std::vector<std::string>& names, const vboost::shared_ptr<VMapsMLStyleResolveServiceDelegate>& party,
    const VMapsMLDelegate::SharedPtr& delegate, const VMapsMLErrorCollector::SharedPtr& errors)
{
    // Shared, because the same entry goes into one waiting list for each missing name.
    const auto caller = vboost::make_shared<DelegateInfo>();
    caller->serviceDelegate = party;
    caller->errors = errors;

    // Keyed by hash, so a repeated name counts once: "a", "b", "a", all missing, leave two
    // entries.
    NamesByHash missing;
    for (const std::string& name : names) {
        if (const VMapsMLStyle::SharedPtr style = getCachedStyle(name, delegate, false))
            caller->answeredStyles.emplace(style->getName(), style);
        else
            missing[hash(name)] = name;
    }
    if (missing.empty())
        return onSendResultRecieved(*caller);

    caller->pendingCount = missing.size();
    NamesByHash unrequested;
    for (const auto& [nameHash, name] : missing) {
        auto& waiting = waitingDelegates_[nameHash];
        // Only the first to wait for a name causes a request. If one caller waits for "x" and
        // another asks for "x" and "y", just "y" is sent, but the second caller still has two
        // names pending.
        if (waiting.empty())
            unrequested.emplace(nameHash, name);
        waiting.push_back(caller);
    }
    onNewRequestRecieved(unrequested, delegate);
}

void VMapsMLStyleResolveService::onNewRequestRecieved(const NamesByHash& names,
                                                      const VMapsMLDelegate::SharedPtr& delegate)
{
    // Batches are cut from the highest hash down, while each batch is ascending inside. With
    // hashes 1 to 5 and at most 2 names, they are (4, 5), (2, 3) and (1).
    for (auto entry = names.rbegin(); entry != names.rend();) {
        const auto state = vboost::make_shared<NetworkRequestState>();
        state->delegate = delegate;
        std::vector<std::string> batch;
        for (; entry != names.rend() && batch.size() < maxResolveStyleCount_; ++entry) {
            state->hashes.insert(state->hashes.begin(), entry->first);
            batch.insert(batch.begin(), entry->second);
        }
        const auto request = vboost::make_shared<VMapsMLNetworkRequest>(requestPath(batch), shared_from_this(), state);
        // Holds the request until `onRequestCompleted` erases it, so it has to be entered before
        // it is submitted.
        activeRequests_.insert(request);
        request->submit();
    }
}

void VMapsMLStyleResolveService::onRequestCompleted(const VMapsMLNetworkRequest::SharedPtr& request,
                                                    const std::vector<uint8_t>& body)
{
    const auto state = vboost::static_pointer_cast<NetworkRequestState>(request->getState());
    activeRequests_.erase(request);

    std::map<int64_t, VMapsMLStyle::SharedPtr> delivered;
    if (const VMapsMLStyles::SharedPtr styles = parseStyles(body, state->delegate)) {
        for (const auto& [name, style] : *styles->getStylesMap()) {
            saveToCache(style, state->delegate);
            delivered[hash(name)] = style;
        }
    }
    // Goes by what was asked, not by what came. A hash without a style yields null and counts as
    // failed; a style nobody asked for is cached only.
    for (const int64_t nameHash : state->hashes)
        answerWaiting(nameHash, delivered[nameHash]);
}

void VMapsMLStyleResolveService::answerWaiting(int64_t nameHash, const VMapsMLStyle::SharedPtr& style)
{
    // Taken out before anyone is told: a party may ask for the same name again from its callback,
    // which then starts a new request and leaves this list untouched.
    const auto waiting = waitingDelegates_.extract(nameHash);
    if (!waiting)
        return;
    for (const vboost::shared_ptr<DelegateInfo>& caller : waiting.mapped()) {
        if (style)
            caller->answeredStyles.emplace(style->getName(), style);
        else
            caller->failed = true;
        if (--caller->pendingCount == 0)
            onSendResultRecieved(*caller);
    }
}

void VMapsMLStyleResolveService::onSendResultRecieved(DelegateInfo& caller)
{
    // One error stands for all failed names, and is added before the party is told so that it can
    // see it.
    if (caller.failed && caller.errors)
        caller.errors->addError(new VMapsMLStyleResolvingError(""));
    if (const auto party = caller.serviceDelegate.lock())
        party->onStylesResolvedAndCached(vboost::make_shared<VMapsMLStyles>(std::move(caller.answeredStyles)),
                                         caller.errors);
}

int64_t VMapsMLStyleResolveService::hash(std::string_view name)
{
    // Byte i is weighted by 131 to the power i, so order matters: "ab" gives 97 + 98 * 131 = 12935
    // and "ba" gives 12805. Unsigned arithmetic lets long names wrap around without undefined
    // behaviour.
    constexpr uint64_t BASE = 131;
    uint64_t sum = 0;
    uint64_t power = 1;
    for (const unsigned char byte : IO::asBytes(name)) {
        sum += byte * power;
        power *= BASE;
    }
    return static_cast<int64_t>(sum);
}

std::string VMapsMLStyleResolveService::namesParameter(const std::vector<std::string>& names)
{
    // Every name is followed by a comma, the last one too: "a" and "b" give `&names=a,b,`.
    std::string parameter = "&names=";
    for (const std::string& name : names)
        parameter += Util::UrlCoder::urlEncodeString(name) + ',';
    return parameter;
}

VMapsMLStyles::SharedPtr VMapsMLStyleResolveService::parseStyles(const std::vector<uint8_t>& body,
                                                                 const VMapsMLDelegate::SharedPtr& delegate)
{
    using Util::XmlUtils::child;

    // The server always uses the canonical prefixes, and need not declare them.
    TiXmlDocument document;
    if (!Util::XmlUtils::load(body, IO::Zip::isGzip(body), VMapsMLNetworkRequest::REPLY_CAP, document))
        return nullptr;
    const TiXmlElement* first = child(child(child(&document, VMAPS_VMAPS), REPR_REPRESENTATION), REPR_STYLE);
    // Parse errors go into a collector that is dropped here; a waiting caller learns only that a
    // style was not resolved.
    return VMapsMLStyles::createWithTag(first, delegate, vboost::make_shared<VMapsMLErrorCollector>());
}

} // namespace Orvik
