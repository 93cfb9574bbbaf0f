/*
 * Runs Downloads against a web server on this machine whose routes play good, redirected,
 * oversized, cut off, slow and damaged answers. A test starts requests, then finish() calls pump()
 * until they are done, since a result shows up in the request only through pumping. The handlers
 * run on the server's side and share only stop_ with the fixture, which uses it to release slow
 * answers at the end. Downloads is global, so the fixture sets its options before each test and
 * puts the defaults back afterwards.
 */
#include <httplib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "LocalServer.h"
#include "TestPictures.h"
#include "platform/io/Downloads.h"

namespace gs {
namespace {

using namespace std::chrono_literals;
using test::LocalServer;

// The size the text cap is expected to have by default, as the fixture leaves it alone: /exact
// sends just this much and /big one byte more.
constexpr std::size_t kMiB = 1u << 20;

// Answers after ten seconds unless the test ends first.
void slowHandler(const std::atomic<bool>* stop, httplib::Response& res) {
    // 1000 naps of 10 ms make the ten seconds; checking stop between them lets the handler return
    // within about one nap.
    for (int i = 0; i < 1000 && !stop->load(); ++i) std::this_thread::sleep_for(10ms);
    res.set_content("late", "text/plain");
}

void routes(httplib::Server& s, const std::atomic<bool>* stop) {
    s.Get("/doc", [](const auto&, auto& res) { res.set_content("<Root a=\"1\"/>", "text/xml"); });
    s.Get("/missing", [](const auto&, auto& res) {
        res.status = 404;
        res.set_content("no such page", "text/plain");
    });
    s.Get("/slow", [stop](const auto&, auto& res) { slowHandler(stop, res); });
    s.Get("/big", [](const auto&, auto& res) { res.set_content(std::string(kMiB + 1, 'x'), "text/plain"); });
    s.Get("/exact", [](const auto&, auto& res) { res.set_content(std::string(kMiB, 'x'), "text/plain"); });
    // No length announced: the cap has to be enforced while the bytes arrive.
    s.Get("/stream", [](const auto&, auto& res) {
        // httplib calls this again with the offset reached so far. At 64 KiB a call, 32 calls make
        // 2 MiB, twice the cap.
        res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
            if (offset >= 2 * kMiB) {
                sink.done();
                return true;
            }
            std::string chunk(64 * 1024, 'y');
            return sink.write(chunk.data(), chunk.size());
        });
    });
    s.Get("/loop", [](const auto&, auto& res) { res.set_redirect("/loop"); });
    s.Get("/hop", [](const auto&, auto& res) { res.set_redirect("/doc"); });
    // The first address is plain http here, so the scheme has to be checked again for the redirect
    // target.
    s.Get("/to-file", [](const auto&, auto& res) { res.set_redirect("file:///etc/passwd"); });
    s.Get("/to-ftp", [](const auto&, auto& res) { res.set_redirect("FTP://127.0.0.1/x"); });
    s.Get("/truncated", [](const auto&, auto& res) {
        // Promises 1000 bytes but sends 100: the second call comes with offset 100 and returns
        // false, which drops the connection.
        res.set_content_provider(1000, "text/plain", [](size_t offset, size_t, httplib::DataSink& sink) {
            if (offset > 0) return false; // hang up after the first part
            std::string part(100, 'z');
            return sink.write(part.data(), part.size());
        });
    });
    s.Get("/picture.png", [](const auto&, auto& res) { res.set_content(test::makePng(6, 4), "image/png"); });
    s.Get("/picture.jpg", [](const auto&, auto& res) { res.set_content(test::makeJpeg(16, 8), "image/jpeg"); });
    s.Get("/corrupt.png", [](const auto&, auto& res) {
        std::string png = test::makePng(6, 4);
        // A PNG's signature (8 bytes) and IHDR chunk (25) end before byte 40, so the file still
        // looks like a PNG and fails only in decoding.
        for (std::size_t i = 40; i < png.size(); ++i) png[i] = char(i * 37);
        res.set_content(png, "image/png");
    });
    s.Get("/huge.png", [](const auto&, auto& res) {
        std::string png = test::makePng(2, 2);
        // The zeros follow a complete picture and bring it one byte over 8 MiB, so size alone is
        // the reason to refuse it.
        png.resize(8 * kMiB + 1, '\0');
        res.set_content(png, "image/png");
    });
}

class DownloadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        DownloadOptions o;
        o.connectTimeout = 2000ms;
        o.totalTimeout = 10000ms;
        Downloads::configure(o);
        server_ = std::make_unique<LocalServer>([this](httplib::Server& s) { routes(s, &stop_); });
    }
    void TearDown() override {
        // Must come before the server goes: its handlers would otherwise hold up the reset for as
        // long as a slow answer takes. The pump after shutdown delivers what shutdown ended.
        stop_ = true;
        Downloads::shutdown();
        Downloads::pump();
        Downloads::configure(DownloadOptions{});
        server_.reset();
    }

    // Runs "frames" until the request is done; the bound only keeps a broken build from hanging.
    static void finish(const std::shared_ptr<WebRequest>& r) {
        // 20000 rounds of at least 1 ms last 20 s or more, twice the fixture's total timeout, so a
        // stuck transfer should end by its own timeout first.
        for (int i = 0; i < 20000 && !r->isDone(); ++i) {
            Downloads::pump();
            if (!r->isDone()) std::this_thread::sleep_for(1ms);
        }
        ASSERT_TRUE(r->isDone()) << r->url();
    }

    // Declared before server_ so that it is destroyed after it; the handlers hold a pointer to it.
    std::atomic<bool> stop_{false};
    std::unique_ptr<LocalServer> server_;
};

struct TextCase {
    const char* path;
    const char* error; // expected inside error(); nullptr means success, "" any error
    // Status of the last response received: a refused redirect leaves its 302, and a body over the
    // cap leaves 200.
    long status;
    std::size_t bodySize;
};

TEST_F(DownloadsTest, TextDownloadsEndWithTheRightResult) {
    const TextCase cases[] = {
        {"/doc", nullptr, 200, 13},
        {"/hop", nullptr, 200, 13},                       // a redirect is followed
        {"/exact", nullptr, 200, kMiB},                   // the cap itself is allowed
        {"/missing", "HTTP status 404", 404, 12},         // the error page's body is kept
        {"/big", "larger than 1048576 bytes", 200, 0},    // announced length over the cap
        {"/stream", "larger than 1048576 bytes", 200, 0}, // no length announced
        {"/loop", "too many redirects", 302, 0},
        {"/to-file", "only http and https", 302, 0},
        {"/to-ftp", "only http and https", 302, 0},
        {"/truncated", "", 200, 0}, // cut off: an error, and no body
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.path);
        auto r = Downloads::text(server_->url(c.path));
        finish(r);
        if (!c.error) {
            EXPECT_EQ(r->error(), "");
            EXPECT_TRUE(r->succeeded());
        } else {
            EXPECT_NE(r->error(), "");
            // An empty expected text is found at position 0, so for /truncated only the check
            // above decides.
            EXPECT_NE(r->error().find(c.error), std::string::npos) << r->error();
            EXPECT_FALSE(r->succeeded());
        }
        EXPECT_EQ(r->status(), c.status);
        EXPECT_EQ(r->text().size(), c.bodySize);
    }
    EXPECT_EQ(Downloads::pending(), 0u);
}

TEST_F(DownloadsTest, ResultsArriveOnlyThroughPump) {
    auto r = Downloads::text(server_->url("/doc"));
    std::this_thread::sleep_for(200ms); // long enough for the worker to have finished here
    EXPECT_FALSE(r->isDone());
    EXPECT_EQ(r->text(), "");
    finish(r);
    EXPECT_EQ(r->text(), "<Root a=\"1\"/>");
}

TEST_F(DownloadsTest, RefusedAddressesFailWithoutTouchingTheNetwork) {
    for (const char* url :
         {"", "ftp://127.0.0.1/x", "file:///etc/passwd", "javascript:alert(1)", "http://127.0.0.1/a b", "127.0.0.1/doc"}) {
        SCOPED_TRACE(url);
        auto r = Downloads::text(url);
        finish(r);
        EXPECT_NE(r->error(), "");
        // 0 means that no HTTP response came in.
        EXPECT_EQ(r->status(), 0);
    }
}

TEST_F(DownloadsTest, SlowServerTimesOut) {
    // Copies the current options so that only the total timeout changes; 300 ms is far below the
    // ten seconds of /slow.
    DownloadOptions o = Downloads::options();
    o.totalTimeout = 300ms;
    Downloads::configure(o);
    auto r = Downloads::text(server_->url("/slow"));
    finish(r);
    EXPECT_NE(r->error().find("timed out"), std::string::npos) << r->error();
    EXPECT_EQ(r->text(), "");
}

TEST_F(DownloadsTest, NothingListeningFailsCleanly) {
    int port;
    {
        // Borrows a free port and gives it up at the closing brace, so the request below meets a
        // port with no listener.
        LocalServer gone([](httplib::Server&) {});
        port = gone.port();
    }
    auto r = Downloads::text("http://127.0.0.1:" + std::to_string(port) + "/doc");
    finish(r);
    EXPECT_NE(r->error(), "");
    EXPECT_EQ(r->status(), 0);
}

TEST_F(DownloadsTest, CancelAndShutdownEndRequestsAsCancelled) {
    auto cancelled = Downloads::text(server_->url("/slow"));
    cancelled->cancel();
    finish(cancelled);
    EXPECT_EQ(cancelled->error(), "cancelled");

    auto running = Downloads::text(server_->url("/slow"));
    // Gives a worker time to start the transfer, so that shutdown meets one in progress.
    std::this_thread::sleep_for(50ms);
    Downloads::shutdown();
    finish(running);
    EXPECT_EQ(running->error(), "cancelled");

    // The pool starts again for the next request.
    auto again = Downloads::text(server_->url("/doc"));
    finish(again);
    EXPECT_TRUE(again->succeeded());
}

TEST_F(DownloadsTest, AbandonedRequestIsDroppedQuietly) {
    Downloads::text(server_->url("/slow")); // nobody keeps it
    // With no request to ask, the count of pending ones shows the end. The bound of about 5 s is
    // shorter than the ten seconds of /slow, so waiting for the answer would not pass.
    for (int i = 0; i < 5000 && Downloads::pending() > 0; ++i) {
        Downloads::pump();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(Downloads::pending(), 0u);
}

TEST_F(DownloadsTest, PicturesAreDecodedOrRefused) {
    auto png = Downloads::picture(server_->url("/picture.png"));
    auto jpg = Downloads::picture(server_->url("/picture.jpg"));
    auto corrupt = Downloads::picture(server_->url("/corrupt.png"));
    auto huge = Downloads::picture(server_->url("/huge.png"));
    auto missing = Downloads::picture(server_->url("/missing"));
    for (auto* r : {&png, &jpg, &corrupt, &huge, &missing}) finish(*r);

    ASSERT_TRUE(png->succeeded()) << png->error();
    ASSERT_TRUE(png->picture());
    EXPECT_EQ(png->picture()->width, 6);
    EXPECT_EQ(png->picture()->height, 4);
    EXPECT_EQ(png->text(), ""); // the encoded bytes are not kept
    ASSERT_TRUE(jpg->succeeded()) << jpg->error();
    EXPECT_EQ(jpg->picture()->width, 16);

    EXPECT_NE(corrupt->error().find("picture rejected"), std::string::npos) << corrupt->error();
    EXPECT_FALSE(corrupt->picture());
    EXPECT_NE(huge->error().find("larger than 8388608 bytes"), std::string::npos) << huge->error();
    // Compared whole: the 404 page must be reported as such and not as a picture that failed to
    // decode.
    EXPECT_EQ(missing->error(), "HTTP status 404");
    EXPECT_FALSE(missing->picture());
}

TEST_F(DownloadsTest, HttpsIsVerified) {
    LocalServer tls(
        [](httplib::Server& s) { s.Get("/doc", [](const auto&, auto& res) { res.set_content("secret", "text/plain"); }); },
        LocalServer::Mode::HttpsSelfSigned);

    // https against a plain http port: no TLS handshake possible.
    auto plain = Downloads::text("https://127.0.0.1:" + std::to_string(server_->port()) + "/doc");
    // A certificate nobody trusts.
    auto untrusted = Downloads::text(tls.url("/doc"));
    finish(plain);
    finish(untrusted);
    EXPECT_NE(plain->error(), "");
    EXPECT_NE(untrusted->error(), "");
    EXPECT_EQ(untrusted->text(), "");

    // The same server once its certificate is trusted: verification on is what refused it.
    DownloadOptions o = Downloads::options();
    // tls has to outlive the request, since its destructor deletes this file.
    o.caBundle = tls.certificateFile().string();
    Downloads::configure(o);
    auto trusted = Downloads::text(tls.url("/doc"));
    finish(trusted);
    EXPECT_TRUE(trusted->succeeded()) << trusted->error();
    EXPECT_EQ(trusted->text(), "secret");
}

} // namespace
} // namespace gs
