/*
 * Runs web transfers on worker threads and hands the results back on the thread that calls pump. A
 * request's address is checked in start and queued as a Job; a worker performs it with libcurl and
 * stores an Outcome, which pump moves into the WebRequest. Jobs and outcomes hold the request
 * weakly, so dropping it cancels the work. One mutex guards the queue, workers and options,
 * another the finished outcomes.
 */
#include "platform/io/Downloads.h"

#include <algorithm>
#include <condition_variable>
#include <curl/curl.h>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/io/PictureBudget.h"
#include "platform/io/PrintableText.h"

namespace gs {
namespace {

constexpr std::size_t kMaxUrlLength = 4096;

// Everything a worker needs, copied when the request starts, so a later configure does not affect
// it. The cancel flag is shared separately so that it can be read without locking the weak
// pointer.
struct Job {
    std::weak_ptr<WebRequest> request;
    std::string url;
    WebRequest::Kind kind;
    DownloadOptions options;
    std::shared_ptr<std::atomic<bool>> cancelled;
};

// The result on its way from a worker to pump. An empty error means success; the status stays 0
// when no response arrived.
struct Outcome {
    std::weak_ptr<WebRequest> request;
    std::string error;
    long status = 0;
    std::string body;
    std::optional<RgbaImage> picture;
    std::shared_ptr<const EncodedPicture> encoded;
};

// Checked before any transfer starts; curl enforces the same schemes on redirects.
std::string refuseUrl(std::string_view url) {
    if (url.empty()) return "empty address";
    if (url.size() > kMaxUrlLength) return "address longer than " + std::to_string(kMaxUrlLength) + " characters";
    for (char c : url) {
        // Plain char may be signed, so without the cast a byte above 0x7f could turn negative and
        // be refused as a control character.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return "address contains blanks or control characters";
    }
    auto hasScheme = [&](std::string_view scheme) {
        if (url.size() < scheme.size()) return false;
        for (std::size_t i = 0; i < scheme.size(); ++i) {
            char c = url[i];
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
            if (c != scheme[i]) return false;
        }
        return true;
    };
    if (!hasScheme("http://") && !hasScheme("https://")) return "only http and https addresses are downloaded";
    return {};
}

// What the curl callbacks work on, reached through their user pointer. It lives on the stack of
// run for a single transfer and owns neither the job nor the abort flag.
struct Transfer {
    std::string body;
    std::size_t cap = 0;
    bool overCap = false;
    std::string location; // the latest response's Location header, if any
    const Job* job = nullptr;
    const std::atomic<bool>* abortAll = nullptr;
};

size_t onWrite(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Tested before appending, so the body never grows past the cap. With a cap of 1000 and 900
    // bytes held, a chunk of 100 fits and one of 200 ends the transfer.
    if (t->body.size() + n > t->cap) {
        t->overCap = true;
        return 0; // makes curl stop with a write error
    }
    t->body.append(data, n);
    return n;
}

// Remembers where the latest response redirects to, for redirectLeavesHttp. Curl passes one header
// line per call and fails the transfer unless the full length is returned, so lines of no interest
// return n as well.
size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    std::string_view line(data, n);
    if (line.starts_with("HTTP/")) t->location.clear(); // a new response begins
    constexpr std::string_view name = "location:";
    // Header names ignore case. The length test comes first because std::equal reads as many
    // characters from the line as the name has.
    if (line.size() > name.size() && std::equal(name.begin(), name.end(), line.begin(), [](char a, char b) {
            return a == ((b >= 'A' && b <= 'Z') ? char(b - 'A' + 'a') : b);
        })) {
        line.remove_prefix(name.size());
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) line.remove_suffix(1);
        t->location = line;
    }
    return n;
}

// Whether a redirect led to an address with a scheme other than http or https. The game's libcurl
// is built with those two only and fails such a redirect as a malformed address, not an
// unsupported one: it is the same refusal, and is reported as one.
bool redirectLeavesHttp(std::string_view to) {
    const std::size_t colon = to.find(':');
    if (colon == std::string_view::npos || colon == 0) return false; // relative: keeps the page's scheme
    std::string scheme;
    for (char c : to.substr(0, colon)) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false; // a path
        scheme += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    }
    return scheme != "http" && scheme != "https";
}

// Called by curl repeatedly during a transfer. A nonzero return aborts it with
// CURLE_ABORTED_BY_CALLBACK, which run reports as "cancelled".
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    const bool stop = t->abortAll->load() || t->job->cancelled->load() || t->job->request.expired();
    return stop ? 1 : 0;
}

} // namespace

namespace detail {

class DownloadPool {
public:
    static DownloadPool& get() {
        static DownloadPool pool;
        return pool;
    }

    ~DownloadPool() { stop(); }

    DownloadOptions options() {
        std::lock_guard lock(mutex_);
        return options_;
    }
    void configure(const DownloadOptions& o) {
        std::lock_guard lock(mutex_);
        options_ = o;
    }

    std::shared_ptr<WebRequest> start(WebRequest::Kind kind, std::string_view url, int fitWidth = 0, int fitHeight = 0) {
        std::shared_ptr<WebRequest> request(new WebRequest(kind, std::string(url)));
        // options() locks mutex_, which is not recursive, so this line must stay outside the
        // locked block below.
        Job job{request, request->url(), request->kind(), options(), request->cancelled_};
        // The box belongs to this request and replaces the one in the configured limits.
        job.options.pictureLimits.fitWidth = fitWidth;
        job.options.pictureLimits.fitHeight = fitHeight;
        job.options.pictureLimits.outside = true;
        // Counted before the job can finish; otherwise pump could subtract first and wrap the
        // unsigned counter.
        ++pending_;
        if (std::string why = refuseUrl(job.url); !why.empty()) {
            // A refused address takes the same path as a finished transfer, so the caller gets a
            // request that completes at the next pump instead of a null pointer.
            finish(Outcome{job.request, why, 0, {}, {}, {}});
            return request;
        }
        {
            std::lock_guard lock(mutex_);
            // Workers start with the first accepted request, and again with the first one after
            // stop, which leaves the list empty.
            if (workers_.empty()) startWorkers();
            queue_.push_back(std::move(job));
        }
        wake_.notify_one();
        return request;
    }

    void pump() {
        std::vector<Outcome> done;
        {
            std::lock_guard lock(doneMutex_);
            // Swapping keeps the lock short: workers can deliver new outcomes while these are
            // handed over.
            done.swap(done_);
        }
        for (Outcome& o : done) {
            // Counted down even when the request is gone, or pending would never return to zero.
            --pending_;
            std::shared_ptr<WebRequest> r = o.request.lock();
            if (!r) continue;
            r->error_ = std::move(o.error);
            r->status_ = o.status;
            r->body_ = std::move(o.body);
            r->picture_ = std::move(o.picture);
            r->encoded_ = std::move(o.encoded);
            r->done_ = true;
            // Reported here, on the main thread, rather than by the workers.
            if (!r->error_.empty() && r->error_ != "cancelled")
                Log::info("downloads", "download failed (" + printableForLog(r->url_) + "): " + r->error_);
        }
    }

    std::size_t pending() const { return pending_.load(); }

    // Ends running transfers through abortAll_ and idle workers through stopping_, then reports
    // the jobs that had not started as cancelled. Resetting both flags at the end lets a later
    // start launch new workers.
    void stop() {
        std::vector<std::thread> workers;
        std::deque<Job> queued;
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            abortAll_ = true;
            workers.swap(workers_);
            queued.swap(queue_);
        }
        wake_.notify_all();
        // Joined without holding mutex_, because a worker has to take it to see stopping_ and
        // leave its loop.
        for (auto& w : workers) w.join();
        for (Job& job : queued) finish(Outcome{job.request, "cancelled", 0, {}, {}, {}});
        std::lock_guard lock(mutex_);
        stopping_ = false;
        abortAll_ = false;
    }

private:
    DownloadPool() {
        // Makes the log outlive the pool, whose workers may still write to it at exit.
        Log::debug("downloads", "download pool ready");
        // Done in the constructor, before a worker can exist, so that global setup does not run
        // beside a transfer.
        curl_global_init(CURL_GLOBAL_DEFAULT);
    }

    // The caller holds mutex_, so options_ is read directly. At least one thread is started even
    // for a count of 0 or less; otherwise queued jobs would wait forever.
    void startWorkers() {
        const int n = options_.workerThreads < 1 ? 1 : options_.workerThreads;
        for (int i = 0; i < n; ++i) workers_.emplace_back([this] { workerLoop(); });
    }

    void finish(Outcome o) {
        std::lock_guard lock(doneMutex_);
        done_.push_back(std::move(o));
    }

    void workerLoop() {
        // One handle per worker, used for one job after another, since a curl handle must not be
        // shared between threads at the same time. If it is null the loop still runs, and run
        // turns each job into an error.
        CURL* curl = curl_easy_init();
        for (;;) {
            Job job;
            {
                // The lock ends with this block, before the transfer, so other workers can take
                // jobs meanwhile.
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (stopping_) break;
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            finish(run(curl, job));
        }
        if (curl) curl_easy_cleanup(curl);
    }

    Outcome run(CURL* curl, const Job& job) {
        Outcome out{job.request, {}, 0, {}, {}, {}};
        // Catches jobs that were cancelled or dropped while waiting in the queue, before any
        // connection is made.
        if (job.cancelled->load() || job.request.expired() || abortAll_.load()) {
            out.error = "cancelled";
            return out;
        }
        if (!curl) {
            out.error = "the download library could not start";
            return out;
        }
        const bool isPicture = job.kind == WebRequest::Kind::Picture;
        Transfer t;
        t.cap = isPicture ? job.options.maxPictureBytes : job.options.maxDocumentBytes;
        t.job = &job;
        t.abortAll = &abortAll_;
        char errorText[CURL_ERROR_SIZE] = {};

        // Clears the previous job's options, such as a CA bundle that is set below only when there
        // is one. Open connections survive the reset and can be reused.
        curl_easy_reset(curl);
        curl_easy_setopt(curl, CURLOPT_URL, job.url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, job.options.maxRedirects);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(job.options.connectTimeout.count()));
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(job.options.totalTimeout.count()));
        // Keeps curl from using signals for its timeouts, which does not work in a program with
        // several threads.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!job.options.caBundle.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, job.options.caBundle.c_str());
        curl_easy_setopt(curl, CURLOPT_USERAGENT, job.options.userAgent.c_str());
        // Refuses a body early when the server announces its size; onWrite enforces the same cap
        // when it does not.
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(t.cap));
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onWrite);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
        // Progress reporting is off by default, and without this onProgress would not be called
        // and a running transfer could not be cancelled.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

        const CURLcode code = curl_easy_perform(curl);
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &out.status);
        // The buffer belongs to this frame; curl must not write to it after we return.
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);

        if (code != CURLE_OK) {
            // The overCap flag is tested first because curl reports a stop by onWrite as a general
            // write error.
            if (t.overCap || code == CURLE_FILESIZE_EXCEEDED)
                out.error = "response larger than " + std::to_string(t.cap) + " bytes";
            else if (code == CURLE_ABORTED_BY_CALLBACK)
                out.error = "cancelled";
            else if (code == CURLE_OPERATION_TIMEDOUT)
                out.error = std::string("timed out (") + (errorText[0] ? errorText : curl_easy_strerror(code)) + ")";
            else if (code == CURLE_TOO_MANY_REDIRECTS)
                out.error = "too many redirects";
            else if (code == CURLE_UNSUPPORTED_PROTOCOL || (code == CURLE_URL_MALFORMAT && redirectLeavesHttp(t.location)))
                out.error = "only http and https addresses are downloaded";
            else
                out.error = std::string(curl_easy_strerror(code)) + (errorText[0] ? std::string(": ") + errorText : "");
            return out; // no body: a cut-off or refused body must not look usable
        }
        if (out.status < 200 || out.status > 299) {
            out.error = "HTTP status " + std::to_string(out.status);
            // A text request keeps the body of an error response, so the caller can read what the
            // server said; a picture request drops it.
            if (!isPicture) out.body = std::move(t.body);
            return out;
        }
        if (isPicture) {
            std::string why;
            // Decoded here on the worker, so the main thread is spared the cost. Bytes that fail
            // to decode end in an error that carries the decoder's reason.
            out.picture = PictureDecoder::decode(t.body, job.url, &why, job.options.pictureLimits, false);
            if (!out.picture) {
                out.error = "picture rejected: " + why;
                return out;
            }
            auto encoded = std::make_shared<EncodedPicture>();
            // The encoded bytes are charged to the budget as well. The size is read here because
            // the body is moved away further down.
            encoded->charge = PictureCharge::take(t.body.size());
            if (!encoded->charge) {
                // The decoded picture is dropped too, so an outcome with an error carries no
                // picture.
                out.picture.reset();
                // Shifting right by 20 turns bytes into MB: 67108864 becomes 64.
                out.error = "picture rejected: the " + std::to_string(PictureBudget::limit() >> 20) +
                            " MB budget for outside pictures is spent";
                return out;
            }
            encoded->bytes = std::move(t.body);
            // The limits stay with the bytes they were applied to, including this request's box.
            encoded->limits = job.options.pictureLimits;
            out.encoded = std::move(encoded);
            return out;
        }
        out.body = std::move(t.body);
        return out;
    }

    // Guards queue_, workers_, stopping_ and options_.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    std::vector<std::thread> workers_;
    bool stopping_ = false;
    // Atomic because transfers in progress read it from onProgress without taking mutex_.
    std::atomic<bool> abortAll_{false};
    DownloadOptions options_;

    // Guards done_ alone, so handing over results does not hold up the queue.
    std::mutex doneMutex_;
    std::vector<Outcome> done_;
    std::atomic<std::size_t> pending_{0};
};

} // namespace detail

using detail::DownloadPool;

std::shared_ptr<WebRequest> Downloads::text(std::string_view url) {
    return DownloadPool::get().start(WebRequest::Kind::Text, url);
}

std::shared_ptr<WebRequest> Downloads::picture(std::string_view url, int fitWidth, int fitHeight) {
    // A negative size counts as 0, which sets no box in that direction.
    return DownloadPool::get().start(WebRequest::Kind::Picture, url, std::max(0, fitWidth), std::max(0, fitHeight));
}

void Downloads::pump() { DownloadPool::get().pump(); }

void Downloads::configure(const DownloadOptions& options) { DownloadPool::get().configure(options); }

DownloadOptions Downloads::options() { return DownloadPool::get().options(); }

std::size_t Downloads::pending() { return DownloadPool::get().pending(); }

void Downloads::shutdown() { DownloadPool::get().stop(); }

} // namespace gs
