#pragma once
// One web download, started by Downloads::text() or Downloads::picture() and held through a
// std::shared_ptr. The transfer runs on a worker thread; this object changes only on the main
// thread, in Downloads::pump() between frames, so a routine can simply wait for it:
//
//   auto www = gs::Downloads::text(xmlLink);
//   co_await www;
//   if (www->error().empty()) use(www->text());
//
// Dropping the last reference to an unfinished request abandons its transfer.

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/io/PictureDecoder.h"
#include "platform/io/RgbaImage.h"

namespace gs {

// The file a downloaded picture came in, kept (on PictureBudget) so that the picture can be
// decoded again after its pixels were let go, as it was decoded the first time.
struct EncodedPicture {
    std::string bytes;
    PictureLimits limits;
    std::shared_ptr<PictureCharge> charge;
};

namespace detail {
class DownloadPool;
}

class WebRequest {
public:
    enum class Kind { Text, Picture };

    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    Kind kind() const { return kind_; }
    const std::string& url() const { return url_; }

    // True once the transfer has ended, well or badly.
    bool isDone() const { return done_; }
    // Empty while running and after a success; otherwise why it failed (transport errors, HTTP
    // statuses outside 200-299, size caps, refused addresses, undecodable pictures, "cancelled").
    const std::string& error() const { return error_; }
    bool succeeded() const { return done_ && error_.empty(); }
    // The HTTP status of the last response, 0 when none arrived.
    long status() const { return status_; }

    // Text downloads: the body as received (also kept for HTTP error statuses; empty after
    // transport errors and size-cap refusals).
    const std::string& text() const { return body_; }
    // Picture downloads: the decoded picture after a success, fitted to the box it was asked
    // for, and the file it came in.
    const std::optional<RgbaImage>& picture() const { return picture_; }
    std::optional<RgbaImage> takePicture() { return std::exchange(picture_, std::nullopt); }
    const std::shared_ptr<const EncodedPicture>& encodedPicture() const { return encoded_; }

    // Stops the transfer; the request ends with the error "cancelled" at a later pump().
    void cancel();

private:
    friend class detail::DownloadPool;
    WebRequest(Kind kind, std::string url)
        : kind_(kind), url_(std::move(url)), cancelled_(std::make_shared<std::atomic<bool>>(false)) {}

    Kind kind_;
    std::string url_;
    bool done_ = false;
    std::string error_;
    long status_ = 0;
    std::string body_;
    std::optional<RgbaImage> picture_;
    std::shared_ptr<const EncodedPicture> encoded_;
    std::shared_ptr<std::atomic<bool>> cancelled_; // read by the worker thread
};

} // namespace gs
