// The update engine against a real web server, by the application's own road to it.
#include "e2e/FeedEngineFixture.h"

#include <boost/asio/ip/tcp.hpp>
#include <fmt/format.h>

#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace ventolith::e2e {

namespace {

using namespace std::chrono_literals;
using Kind = WebAnswer::Kind;
namespace fs = std::filesystem;

// What a feed says.

TEST_F(FeedEngine, FindsANewerBuildAndOffersItsPage) {
  publish(feedOf({{"6", "1.0.3"}, {"8", "1.2"}, {"7", "1.1"}}));
  EXPECT_EQ(check(), Outcome::updateAvailable("1.2"));
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/1.2"});
}

TEST_F(FeedEngine, TakesNoBuildThatIsNotNewer) {
  for (const std::string build : {"5", "6", "6.0", "06"}) {
    publish(feedOf({{build, "9.9"}}));
    EXPECT_EQ(check(), Outcome::upToDate) << build;
  }
  publish(feedOf({}));
  EXPECT_EQ(check(), Outcome::upToDate);
  EXPECT_TRUE(opened.empty());
}

TEST_F(FeedEngine, LeavesOtherChannelsOut) {
  publish(feedOf({{"7", "1.1"}, {"9", "2.0-beta", "beta"}, {"10", "3.0", "nightly"}}));
  EXPECT_EQ(check(), Outcome::updateAvailable("1.1"));
}

TEST_F(FeedEngine, TakesABetaWhereTheBuildDoes) {
  channel = "beta";
  publish(feedOf({{"7", "1.1"}, {"9", "2.0-beta", "beta"}, {"10", "3.0", "nightly"}}));
  EXPECT_EQ(check(), Outcome::updateAvailable("2.0-beta"));
}

TEST_F(FeedEngine, OpensNothingForAnUpdateWithoutAPage) {
  std::string feed = feedOf({{"7", "1.1"}});
  feed.replace(feed.find("https://example.com"), 5, "files");
  publish(feed);
  EXPECT_EQ(check(), Outcome::updateAvailable("1.1"));
  EXPECT_TRUE(opened.empty());
}

TEST_F(FeedEngine, AsksForTheFeedAndItsSignatureOnceAndSaysNoMoreThanItsName) {
  publish(feedOf({}));
  EXPECT_EQ(check(), Outcome::upToDate);
  EXPECT_EQ(server.log(), (std::vector<std::string>{"GET /feed.xml.sig | User-Agent: Ventolith/1.0.3",
                                                    "GET /feed.xml | User-Agent: Ventolith/1.0.3"}));
}

TEST_F(FeedEngine, SendsNoCookieThatItWasGiven) {
  publish(feedOf({}));
  server.answer(signaturePath, {.body = publisher.sign(feedOf({})), .headers = {{"Set-Cookie", "a=b"}}});
  EXPECT_EQ(check(), Outcome::upToDate);
  EXPECT_EQ(check(), Outcome::upToDate);
  EXPECT_EQ(server.count("GET /feed.xml.sig | User-Agent: Ventolith/1.0.3"), 2U);
  for (const std::string& line : server.log())
    EXPECT_EQ(line.find("Cookie"), std::string::npos) << line;
}

TEST_F(FeedEngine, KeepsTheQueryOfTheFeedsURLForTheSignature) {
  feedURL += "?os=linux";
  const std::string feed = feedOf({{"7", "1.1"}});
  server.answer("/feed.xml?os=linux", {.body = feed});
  server.answer("/feed.xml.sig?os=linux", {.body = publisher.sign(feed)});
  EXPECT_EQ(check(), Outcome::updateAvailable("1.1"));
}

// Signatures.

TEST_F(FeedEngine, TrustsNoFeedOfAnotherKey) {
  const std::string feed = feedOf({{"7", "1.1"}});
  publish(feed);
  server.answer(signaturePath, {.body = FeedPublisher(2).sign(feed)});
  expectFailure("The update feed's signature is not valid.");
}

TEST_F(FeedEngine, TrustsNoFeedThatWasChanged) {
  publish(feedOf({{"7", "1.1"}}));
  server.answer(feedPath, {.body = feedOf({{"7", "1.2"}})});
  expectFailure("The update feed's signature is not valid.");
}

TEST_F(FeedEngine, ReadsNoByteOfAFeedBeforeItsSignatureIsChecked) {
  server.answer(feedPath, {.body = "<rss><unfinished"});
  server.answer(signaturePath, {.body = "AAAA"});
  expectFailure("The update feed's signature is not valid.");
}

TEST_F(FeedEngine, SaysThatASignedFeedCannotBeRead) {
  publish("<rss><unfinished");
  expectFailure("The update feed cannot be read.");
}

TEST_F(FeedEngine, LoadsNoFeedWithoutASignature) {
  server.answer(feedPath, {.body = feedOf({{"7", "1.1"}})});
  expectFailure("The update server answered with the status 404.");
  EXPECT_EQ(server.count("GET /feed.xml |"), 0U);
}

TEST_F(FeedEngine, UnpacksNothing) {
  publish(feedOf({}));
  server.answer(feedPath, {.body = "\x1f\x8b\x08 and a bomb", .headers = {{"Content-Encoding", "gzip"}}});
  expectFailure("The update feed's signature is not valid.");
}

// What a server can do.

TEST_F(FeedEngine, FailsOnAnswersThatAreNone) {
  publish(feedOf({}));
  const std::pair<WebAnswer, const char*> cases[] = {
      {{.status = 404}, "The update server answered with the status 404."},
      {{.status = 503}, "The update server answered with the status 503."},
      {{.body = feedOf({}), .status = 203}, "The update server answered with the status 203."},
      {{.body = feedOf({}), .kind = Kind::truncated}, "The connection to the update server broke."},
  };
  for (const auto& [answer, reason] : cases) {
    server.answer(feedPath, answer);
    expectFailure(reason);
  }
}

TEST_F(FeedEngine, BoundsWhatItLoads) {
  const std::string tooLarge = "The update server's answer is too large.";
  const std::string feed = feedOf({});
  limits.feedBytes = feed.size();
  publish(feed);
  EXPECT_EQ(check(), Outcome::upToDate);

  publish(feed + " ");
  expectFailure(tooLarge);
  server.answer(feedPath, {.kind = Kind::endless});
  expectFailure(tooLarge);
  server.answer(feedPath, {.kind = Kind::headers});
  expectFailure(tooLarge);
  publish(feed);
  server.answer(signaturePath, {.body = publisher.sign(feed) + std::string(1000, '\n')});
  expectFailure(tooLarge);
}

TEST_F(FeedEngine, EndsACheckThatTakesTooLong) {
  limits.check = 1s;
  publish(feedOf({}));
  for (const Kind kind : {Kind::trickle, Kind::silence}) {
    server.answer(feedPath, {.kind = kind});
    expectFailure("The update server took too long.");
  }
  loops.until("the server's log", [&] { return server.count("GONE /feed.xml") == 2; });
}

TEST_F(FeedEngine, CountsTheTimeOfBothFilesTogether) {
  limits.check = 1s;
  const std::string feed = feedOf({});
  server.answer(feedPath, {.body = feed, .kind = Kind::late});
  server.answer(signaturePath, {.body = publisher.sign(feed), .kind = Kind::late});
  expectFailure("The update server took too long.");
}

TEST_F(FeedEngine, WaitsLessForAConnectionThatIsNotMade) {
  boost::asio::io_context context;
  const boost::asio::ip::tcp::acceptor deaf(context, {boost::asio::ip::address_v4::loopback(), 0});
  feedURL = fmt::format("https://localhost:{}/feed.xml", deaf.local_endpoint().port());
  limits.connect = 300ms;
  expectFailure("The update server took too long."); // Within a test's patience, not in 45 seconds.
}

TEST_F(FeedEngine, FollowsFiveRedirectsAndNoMore) {
  publish(feedOf({{"7", "1.1"}}));
  const auto redirect = [&](const std::string& from, const std::string& to) {
    server.answer(from, {.status = 302, .headers = {{"Location", to}}});
  };
  server.answer("/5", {.body = feedOf({{"7", "1.1"}})});
  redirect(feedPath, "/1");
  for (int hop = 1; hop < 5; ++hop)
    redirect(fmt::format("/{}", hop), server.url(fmt::format("/{}", hop + 1)));
  EXPECT_EQ(check(), Outcome::updateAvailable("1.1"));
  opened.clear();

  redirect("/5", "/6");
  expectFailure("The update server redirects too often.");
  redirect("/5", "/1");
  expectFailure("The update server redirects too often.");
}

TEST_F(FeedEngine, FollowsARedirectToNoPlainHTTP) {
  WebServer plain;
  publish(plain, feedOf({{"7", "1.1"}}));
  publish(feedOf({{"7", "1.1"}}));
  for (const auto& [what, location] : std::map<std::string, std::string>{
           {"http", plain.url(feedPath)}, {"file", "file:///etc/passwd"}, {"ftp", "ftp://localhost/feed"}}) {
    server.answer(feedPath, {.status = 301, .headers = {{"Location", location}}});
    expectFailure("The update server redirects to an address that is not secure.");
  }
  EXPECT_TRUE(plain.log().empty());
}

TEST_F(FeedEngine, SendsNoNameAndPasswordWhereARedirectAsksForIt) {
  publish(feedOf({}));
  server.answer(
      feedPath,
      {.status = 302, .headers = {{"Location", "https://me:word@localhost:" + server.port() + "/other"}}});
  expectFailure("The update feed could not be loaded (Login denied).");
  EXPECT_EQ(server.count("GET /other"), 0U);
}

// Who the server is.

TEST_F(FeedEngine, TrustsNoCertificateOfAStranger) {
  publish(feedOf({{"7", "1.1"}}));
  const TestAuthority stranger;
  for (const auto& trusted : {std::optional(stranger.authority()), std::optional<fs::path>()}) {
    controller = nullptr;
    authorities = trusted;
    expectFailure("The update server's certificate cannot be trusted.");
  }
  EXPECT_TRUE(server.log().empty());
}

TEST_F(FeedEngine, TrustsNoCertificateForAnotherName) {
  publish(feedOf({{"7", "1.1"}}));
  feedURL = "https://127.0.0.1:" + server.port() + feedPath;
  expectFailure("The update server's certificate cannot be trusted.");
  EXPECT_TRUE(server.log().empty());
}

TEST_F(FeedEngine, SpeaksPlainHTTPOnThisComputerWhereThatIsAllowed) {
  WebServer plain;
  publish(plain, feedOf({{"7", "1.1"}}));
  feedURL = plain.url(feedPath);
  isPlainHTTPAllowed = true;
  EXPECT_EQ(check(), Outcome::updateAvailable("1.1"));

  plain.answer(feedPath, {.status = 302, .headers = {{"Location", plain.url("/other")}}});
  opened.clear();
  expectFailure("The update server redirects to an address that is not secure.");
}

TEST_F(FeedEngine, IsNotMadeForPlainHTTPElse) {
  WebServer plain;
  feedURL = plain.url(feedPath);
  start();
  EXPECT_FALSE(controller->isAvailable());
}

TEST_F(FeedEngine, SpeaksNoTLSWithAServerThatDoesNot) {
  WebServer plain;
  publish(plain, feedOf({{"7", "1.1"}}));
  feedURL = server.url(feedPath);
  feedURL.replace(feedURL.find(server.port()), server.port().size(), plain.port());
  expectFailure("No secure connection to the update server could be made.");
}

TEST_F(FeedEngine, SaysThatNobodyListens) {
  server.kill();
  expectFailure("The update server cannot be reached.");
}

TEST_F(FeedEngine, SaysThatTheNameIsUnknown) {
  feedURL = "https://" + std::string(64, 'x') + ".invalid/feed.xml"; // Too long a label for any lookup.
  expectFailure("The update server was not found. Is this computer online?");
}

TEST_F(FeedEngine, GoesThroughTheEnvironmentsProxy) {
  WebServer proxy;
  const EnvironmentVariable variable("https_proxy", "http://localhost:" + proxy.port());
  publish(feedOf({}));
  EXPECT_TRUE(std::holds_alternative<Outcome::Failed>(check().value)); // This proxy connects nobody.
  EXPECT_EQ(proxy.count("CONNECT localhost:" + server.port()), 1U);
  EXPECT_TRUE(server.log().empty());
}

} // namespace

} // namespace ventolith::e2e
