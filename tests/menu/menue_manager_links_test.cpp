#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/app/link_opener.h"
#include "platform/core/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"

#include "menue_manager_fixture.h"

using namespace game;

namespace {

class MenueManagerLinksTest : public MenueManagerFixture {
 protected:
  std::vector<std::string> launched;
  bool browserStarts = true;
  void SetUp() override {
    MenueManagerFixture::SetUp();
    // The lambda holds this fixture's pointer, so TearDown has to replace it before the fixture is
    // destroyed.
    platform::app::SetLinkLauncher([this](const std::string& url) {
      launched.push_back(url);
      return browserStarts;
    });
    OpenMenu();
    Frames(1);
  }
  void TearDown() override {
    platform::app::SetLinkLauncher({});
    MenueManagerFixture::TearDown();
  }
};

TEST_F(MenueManagerLinksTest, WebAddressesOpenAsGiven) {
  // The capital scheme, the query and the fragment must all arrive unchanged. urlPrivacy is left
  // alone, so the first expected entry is its default.
  menu->urlRate = "HTTPS://store.example/app?id=skylark&ref=menu#top";
  menu->urlMoreGames = "http://games.example/";
  menu->OpenPrivacyLink();
  menu->OpenRateUsLink();
  menu->OpenMoreGamesLink();
  EXPECT_EQ(launched, (std::vector<std::string>{"https://skylark-game.example/privacy",
                                                "HTTPS://store.example/app?id=skylark&ref=menu#top",
                                                "http://games.example/"}));
}

TEST_F(MenueManagerLinksTest, AnythingElseIsRefusedWithOneErrorLineAndNothingRuns) {
  const char* refused[] = {
      "file:///etc/passwd",
      "javascript:alert(1)",
      "; rm -rf ~",
      "https://example.com/; rm -rf ~",  // blanks never reach a browser's argument list
      "https://example.com/$(reboot)\"",
      "https://example.com/\nforged line",
      "-https://example.com",
      "https://",
      "https:///etc/passwd",
      "ftp://example.com",
      "",
  };
  for (const char* url : refused) {
    SCOPED_TRACE(url);
    // A new capture for each address starts the count at zero, so an error from one cannot hide a
    // missing error from the next.
    platform::log::Capture capture;
    menu->urlPrivacy = url;
    menu->OpenPrivacyLink();
    EXPECT_EQ(capture.Count(platform::log::Level::Error), 1);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].text.find('\n'), std::string::npos);
  }
  EXPECT_TRUE(launched.empty());
  // The prefix is 20 characters, so this well-formed address is 3020 long and is refused for its
  // length alone.
  EXPECT_FALSE(platform::app::IsOpenableUrl("https://example.com/" + std::string(3000, 'a')));
}

TEST_F(MenueManagerLinksTest, ALinkWithNoBrowserIsToldOnScreenForAWhile) {
  platform::Scene* scene = world.FindScene("MainMenue");
  ASSERT_NE(scene, nullptr);
  scene->CreateObject("PopupCanvas").AddComponent<platform::ui::Canvas>();
  browserStarts = false;
  platform::log::Capture capture;
  menu->OpenRateUsLink();
  platform::SceneObject* message = scene->Find("PopupCanvas/LinkMessage");
  ASSERT_NE(message, nullptr);
  EXPECT_TRUE(message->ActiveSelf());
  EXPECT_EQ(message->GetComponent<platform::ui::Text>()->text,
            std::string("No web browser opened. The address is ") + MenueManager::kStorePage);
  // A refused address is told too, in its own words.
  menu->urlPrivacy = "file:///etc/passwd";
  menu->OpenPrivacyLink();
  EXPECT_EQ(message->GetComponent<platform::ui::Text>()->text, "This link cannot be opened.");
  // The wait counts 60 frames to a second, plus ten as a margin, starting from the second message.
  Frames(static_cast<int>(MenueManager::kLinkMessageSeconds * 60) + 10);
  EXPECT_FALSE(message->ActiveSelf());
}

}  // namespace
