// The sound limiter, on the program's own sounds with a tick source of the test's.
#include "util/Fncts.h"

#include "platform/media/SoundClip.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

class FnctsSound : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SoundClip::SetSilent(true);
        platform::SoundClip::ClearPlayLog();
        Fncts::detail::SetTickSource([this] { return now_; });
        Fncts::detail::ResetSoundLimiter();
        bop_ = platform::SoundClip::Load("Bop.wav");
        ASSERT_TRUE(bop_);
    }
    void TearDown() override {
        Fncts::detail::SetTickSource({});
        Fncts::detail::ResetSoundLimiter();
        platform::SoundClip::ClearPlayLog();
    }
    int Plays() const { return int(platform::SoundClip::PlayLog().size()); }

    std::int64_t now_ = 100000;
    std::unique_ptr<platform::SoundClip> bop_;
};

} // namespace

TEST_F(FnctsSound, BurstInOneTickPlaysFifty) {
    for (int i = 0; i < 60; ++i)
        Fncts::PlayT(bop_.get(), false);
    // The ones after the first join as copies, the last ten are skipped.
    EXPECT_EQ(Plays(), 50);
    EXPECT_TRUE(bop_->IsPlaying());
    EXPECT_EQ(Fncts::detail::SoundLimiterCount(), 50);
}

TEST_F(FnctsSound, OnePlayCreditedBackEveryTwelveTicks) {
    for (int i = 0; i < 50; ++i)
        Fncts::PlayT(bop_.get(), false);
    ASSERT_EQ(Plays(), 50);
    now_ += 11;
    Fncts::PlayT(bop_.get(), false);
    EXPECT_EQ(Plays(), 50);
    now_ += 1; // 12 ticks after the last counted play
    Fncts::PlayT(bop_.get(), false);
    EXPECT_EQ(Plays(), 51);
    EXPECT_EQ(Fncts::detail::SoundLimiterCount(), 50);
    // A skipped call does not move the last play: 12 ticks on, one more plays.
    now_ += 6;
    Fncts::PlayT(bop_.get(), false);
    now_ += 6;
    Fncts::PlayT(bop_.get(), false);
    EXPECT_EQ(Plays(), 52);
    // After a quiet time the count is cleared.
    now_ += 600;
    Fncts::PlayT(nullptr, false);
    EXPECT_EQ(Fncts::detail::SoundLimiterCount(), 1);
}

TEST_F(FnctsSound, MissingSoundsAreCounted) {
    for (int i = 0; i < 50; ++i)
        Fncts::PlayT(nullptr, false);
    EXPECT_EQ(Plays(), 0);
    Fncts::PlayT(bop_.get(), false);
    EXPECT_EQ(Plays(), 0);
}

TEST_F(FnctsSound, WaitingLastsTheSoundAndNoMore) {
    ASSERT_GT(bop_->LengthMs(), 0);
    QElapsedTimer t;
    t.start();
    Fncts::PlayT(bop_.get(), true);
    EXPECT_FALSE(bop_->IsPlaying());
    EXPECT_GE(t.elapsed(), bop_->LengthMs() - 5);
    EXPECT_LE(t.elapsed(), bop_->LengthMs() + 1000);
    // Waiting on a copy: the sound already playing is joined, not cut.
    Fncts::PlayT(bop_.get(), false);
    Fncts::PlayT(bop_.get(), true);
    EXPECT_EQ(Plays(), 3);
}
