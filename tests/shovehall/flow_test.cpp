// The hall's flow through its input handlers: title then play, clicks, the keys, the option card,
// the explosions and their sounds, and the texture registry's lookup.
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "shove_fixture.h"
#include "texture_registry.h"

namespace {

using FlowTest = ShoveFixture;

// Index 99 needs a crowd of at least 100. The person is returned by reference, so a test sees the
// position and state the game gives it.
Person& someone(Crowd& crowd) { return crowd.people()[99]; }

TEST_F(FlowTest, TheFirstReleaseOnTheTitleOnlyBeginsPlay) {
  int px, py;
  pixel_of(someone(crowd()).position, px, py);
  testing::internal::CaptureStdout();
  // The click lands on the person's own pixel, so if the title let the click through, it would
  // choose them.
  click_pixel(px, py);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_TRUE(game().started);
  EXPECT_EQ(crowd().chosen, nullptr);
  EXPECT_TRUE(cues.empty());
  // After a few frames the view has settled in the free mode, not in a flight.
  frames(10);
  EXPECT_EQ(game().mode, FREE);
}

TEST_F(FlowTest, NothingMovesOnTheTitle) {
  const Vec3 before = someone(crowd()).position;
  game().on_key('4');
  // These 100 frames of 1000 ms are 100 s of game time, far past the 15 s before the first
  // explosion. The empty cue list shows that the explosion clock also waits for play.
  frames(100, 1000);
  EXPECT_EQ(someone(crowd()).position, before);
  EXPECT_TRUE(cues.empty());  // no explosion either
}

TEST_F(FlowTest, AFloorClickPrintsItsPointChoosesAndCries) {
  begin_play();
  testing::internal::CaptureStdout();
  click_pixel(700, 400);
  const std::string out = testing::internal::GetCapturedStdout();
  char expected[128];
  // The expected line is built from the pick of the same pixel against the game's own matrices. It
  // is formatted with %f and a space before the newline, so the printed text must match to the
  // character.
  const auto hit = pick_plane(game().matrices(), 700, 400);
  std::snprintf(expected, sizeof expected, "X:%f Y:%f Z:%f \n", hit->x, hit->y, hit->z);
  EXPECT_EQ(out, expected);
  EXPECT_EQ(count_sample(SLOT_CRY, CRY_COUNT), 1);
  EXPECT_EQ(game().view.hover_point, *hit);
  // Clicks while the camera flies print but choose no one and stay silent.
  ASSERT_NE(crowd().chosen, nullptr);
  Person* first = crowd().chosen;
  // Two frames after a choice, the camera is in flight, the state in which clicks must no longer
  // choose.
  frames(2);
  ASSERT_EQ(game().mode, FLYING);
  testing::internal::CaptureStdout();
  click_pixel(300, 400);
  EXPECT_NE(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(crowd().chosen, first);
  EXPECT_EQ(count_sample(SLOT_CRY, CRY_COUNT), 1);
  // Right and middle buttons do nothing in play.
  click_pixel(300, 400, 2);
  click_pixel(300, 400, 1);
  EXPECT_EQ(crowd().chosen, first);
}

TEST_F(FlowTest, KeysOneToThreeActOnlyWhenZoomed) {
  begin_play();
  Person& p = someone(crowd());
  for (unsigned char k : {'1', '2', '3'}) key(k);  // free view
  click_person(p);
  frames(2);
  ASSERT_EQ(game().mode, FLYING);
  for (unsigned char k : {'1', '2', '3'}) key(k);  // flying
  // Before and during the flight, every key leaves every person's state, the music and the fire's
  // start sound untouched.
  EXPECT_EQ(count_state(SINGING) + count_state(ARMED) + count_state(BURNING), 0);
  EXPECT_EQ(count_music(), 0);
  EXPECT_EQ(count_sample(SLOT_FIRE_START, FIRE_START_COUNT + 1), 0);

  // The same person is zoomed on again for each case, so each key replaces the state the previous
  // key left.
  struct Case { unsigned char key; PersonState state; } cases[] = {{'2', ARMED}, {'1', SINGING}, {'3', BURNING}};
  for (const Case& c : cases) {
    ASSERT_TRUE(zoom_on(p));
    key(c.key);
    EXPECT_EQ(p.state, c.state);
    EXPECT_EQ(game().card.state, OptionCard::SWINGING_OUT);
    EXPECT_TRUE(crowd().flying_home);
    // At the fixture's frame time, 600 frames are enough for the flight home to finish before the
    // next zoom.
    frames(600);
    EXPECT_EQ(game().mode, FREE);
  }
}

TEST_F(FlowTest, MusicAndTheFireLoopStartOnceEach) {
  begin_play();
  Person& p = someone(crowd());
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(zoom_on(p));
    key('1');
    frames(600);
    ASSERT_TRUE(zoom_on(p));
    key('3');
    frames(600);
  }
  EXPECT_EQ(count_music(), 1);
  EXPECT_EQ(count_sample(SLOT_FIRE_LOOP, 1), 1);
  // Each '3' plays the fire's start sound, so two rounds give two. The fire loop and the music
  // start only the first time, even though '1' and '3' are each pressed twice.
  EXPECT_EQ(count_sample(SLOT_FIRE_START, FIRE_START_COUNT), 2);
}

// "Back" with no one chosen used to leave the flight home pending, which turned the next
// flight in round at once.
TEST_F(FlowTest, BackWithNoOneChosenDoesNotSpoilTheNextFlight) {
  key('4');
  begin_play();
  key('4');
  ASSERT_TRUE(zoom_on(someone(crowd())));
  // Thirty frames give a pending flight home time to act. Staying ZOOMED shows that none was left
  // from the earlier '4'.
  frames(30);
  EXPECT_EQ(game().mode, ZOOMED);
  // '2' only acts when zoomed, so the ARMED state confirms the view really is zoomed.
  key('2');
  EXPECT_EQ(someone(crowd()).state, ARMED);
}

TEST_F(FlowTest, BackWhileFlyingInCallsTheFlightOff) {
  begin_play();
  Person& p = someone(crowd());
  click_person(p);
  frames(5);
  key('4');
  frames(1000);
  EXPECT_EQ(game().mode, FREE);
  // The card was never shown on this flight, so it must end hidden rather than in mid-swing.
  EXPECT_EQ(game().card.state, OptionCard::HIDDEN);
}

TEST_F(FlowTest, TheCardSwingsInOnArrivalAndOutOnBack) {
  OptionCard card;
  card.set_state(OptionCard::SWINGING_OUT);  // "4" with the card hidden
  card.update(0);
  // Swinging out from hidden starts at -10 degrees. After 0.25 s it stands at 30, which is 160
  // degrees a second.
  EXPECT_FLOAT_EQ(card.angle, -10);
  card.update(0.25f);
  EXPECT_FLOAT_EQ(card.angle, 30);
  // Another 0.3 s would carry the card to 78 degrees. It stops at 70 and reads HIDDEN, as the next
  // update shows.
  card.update(0.3f);
  EXPECT_EQ(card.state, OptionCard::HIDDEN);
  card.update(0.01f);
  EXPECT_FLOAT_EQ(card.angle, 70);
  card.set_state(OptionCard::SWINGING_IN);
  // Swinging in runs the other way at the same rate: from 70 to 30 in 0.25 s. The next 0.3 s would
  // pass -10, so the card reads SHOWN.
  card.update(0.25f);
  EXPECT_FLOAT_EQ(card.angle, 30);
  card.update(0.3f);
  EXPECT_EQ(card.state, OptionCard::SHOWN);

  begin_play();
  ASSERT_TRUE(zoom_on(someone(crowd())));
  EXPECT_EQ(game().card.state, OptionCard::SWINGING_IN);
  frames(40);
  EXPECT_EQ(game().card.state, OptionCard::SHOWN);
}

TEST_F(FlowTest, DistantExplosionsEveryFifteenToEighteenSecondsShakeTheView) {
  begin_play();
  // 149 frames of 100 ms are 14.9 s of play, just short of the first explosion at 15 s. Two more
  // frames reach 15.1 s.
  frames(149, 100);
  EXPECT_EQ(count_sample(SLOT_EXPLOSION, EXPLOSION_COUNT), 0);
  frames(2, 100);
  EXPECT_EQ(count_sample(SLOT_EXPLOSION, EXPLOSION_COUNT), 1);
  EXPECT_TRUE(game().shake.active);
  // The next delay is drawn between 15 and 18 s.
  EXPECT_GE(game().explosions.next, 15);
  EXPECT_LE(game().explosions.next, 18);
  frames(60000 / 100, 100);
  const int later = count_sample(SLOT_EXPLOSION, EXPLOSION_COUNT);
  // With 60 / 19 = 3 and 60 / 15 = 4 in integer division, 60 more seconds must bring the total to
  // 4 or 5 explosions.
  EXPECT_GE(later, 1 + 60 / 19);
  EXPECT_LE(later, 1 + 60 / 15);
}

TEST_F(FlowTest, TheMusicLevelIsTheMeanPeakAndAFailureReadsSilent) {
  EXPECT_FLOAT_EQ(music_level_from_peaks(0), 0);
  // Each 16-bit half holds a channel's peak, scaled by 32768, and the level is their mean. 32768
  // in both halves gives 1.
  EXPECT_FLOAT_EQ(music_level_from_peaks(32768u | (32768u << 16)), 1);
  // 16384 in the low half alone gives 16384 / 32768 = 0.5 for one channel and 0 for the other, a
  // mean of 0.25.
  EXPECT_FLOAT_EQ(music_level_from_peaks(16384u), 0.25f);
  EXPECT_FLOAT_EQ(music_level_from_peaks(0xFFFFFFFFu), 0);
}

TEST(TextureRegistryTest, IndicesFollowRegistrationAndLookupIsByExactName) {
  TextureRegistry r;
  EXPECT_EQ(r.register_texture("face00", "./image_data/face00.tga", true), 0);
  EXPECT_EQ(r.register_texture("face0", "./image_data/missing.tga", false), 1);  // failed loads register
  // A duplicate name takes a new index rather than replacing the old entry.
  EXPECT_EQ(r.register_texture("face00", "./image_data/again.tga", true), 2);
  // Lookup returns the first match, index 0, not the later duplicate at 2. "face0" is not matched
  // as a prefix of "face00".
  EXPECT_EQ(r.find_entry("face00"), 0);
  EXPECT_EQ(r.find_entry("face0"), 1);
  EXPECT_EQ(r.entry(1).texture, 0u);
  EXPECT_FALSE(r.entry(1).blend);
  // Names must match exactly, case included; a miss from lookup gives -1.
  EXPECT_EQ(r.lookup("Face00"), -1);
}

TEST(TextureRegistryTest, AnEntryIsOpaqueWhenTheQuerySaysItsTextureIs) {
  TextureRegistry r;
  r.register_texture("before", "a.tga", true);  // no loader or query yet: texture 0, not opaque
  // Textures numbered by the path's length; the even ones opaque.
  r.set_loader([](const char* path) { return static_cast<unsigned>(std::strlen(path)); },
               [](unsigned texture) { return texture % 2 == 0; });
  r.register_texture("wall", "wall.tga", true);
  // "wall.tga" has 8 characters, which is even, so its texture 8 is opaque. "face0.tga" has 9,
  // which is odd, so it is not.
  r.register_texture("face", "face0.tga", true);
  // The entry registered before the loader was set keeps its flag; setting a loader later does not
  // revisit old entries.
  EXPECT_FALSE(r.entry(0).opaque);
  EXPECT_TRUE(r.entry(1).opaque);
  EXPECT_EQ(r.entry(1).texture, 8u);
  EXPECT_FALSE(r.entry(2).opaque);
  r.set_loader([](const char* path) { return static_cast<unsigned>(std::strlen(path)); });
  r.register_texture("wall", "wall.tga", true);
  EXPECT_FALSE(r.entry(3).opaque);  // without a query nothing counts as opaque
}

TEST(TextureRegistryDeathTest, AnUnknownNameEndsTheProgramAfterOneKey) {
  TextureRegistry r;
  r.register_texture("title", "./image_data/titlescreen.tga", true);
  // No console (end of input ends the wait); standard output joins standard error, which the
  // death test reads.
  EXPECT_EXIT(
      {
        std::freopen("/dev/null", "r", stdin);
        dup2(STDERR_FILENO, STDOUT_FILENO);
        r.find_entry("titel");
      },
      testing::ExitedWithCode(1), "Index not found titel! ");
}

}  // namespace
