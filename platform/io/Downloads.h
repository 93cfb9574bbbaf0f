#pragma once
// Web downloads of text documents and pictures, off the main thread.
//
// Safety defaults: http and https only (for redirects too), TLS certificates and host names
// verified, a connect timeout and a total timeout, at most a few redirects, and a size cap on
// every body (1 MiB for documents, 8 MiB for pictures) enforced while the bytes arrive.
// Pictures are decoded on the worker thread too (PNG and JPEG, see PictureDecoder), fitted to
// the box they are shown in, and count against PictureBudget from their decoding on: one past
// it is refused (one log line, as for every failed download).
//
// The main loop calls pump() once per frame: it hands finished transfers to their WebRequest
// objects, which is the only moment any request changes. pump() never waits for the network.

#include <glm/vec2.hpp>

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/io/PictureDecoder.h"
#include "platform/io/WebRequest.h"

namespace gs {

struct DownloadOptions {
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds totalTimeout{30'000};
    std::size_t maxDocumentBytes = 1u << 20;
    std::size_t maxPictureBytes = 8u << 20;
    long maxRedirects = 5;
    int workerThreads = 4;
    // Certificate authorities to trust; empty for the system's store.
    std::string caBundle;
    std::string userAgent = "Graveshift/0.1";
    PictureLimits pictureLimits;
};

class Downloads {
public:
    static std::shared_ptr<WebRequest> text(std::string_view url);
    // `fitWidth` x `fitHeight`: the largest the picture is ever shown at, in pixels (0: as
    // large as it comes, within the limits).
    static std::shared_ptr<WebRequest> picture(std::string_view url, int fitWidth = 0, int fitHeight = 0);
    static std::shared_ptr<WebRequest> picture(std::string_view url, glm::ivec2 fit) { return picture(url, fit.x, fit.y); }

    // Completes finished requests. Call once per frame, between frames, on the main thread.
    static void pump();

    // Options for requests started from now on (worker count: from the next start of the pool).
    static void configure(const DownloadOptions& options);
    static DownloadOptions options();

    // Requests started and not yet handed back by pump().
    static std::size_t pending();

    // Aborts every transfer and stops the workers (at exit, and between tests). Unfinished
    // requests end with the error "cancelled" at the next pump(); a later request starts the
    // pool again.
    static void shutdown();
};

} // namespace gs
