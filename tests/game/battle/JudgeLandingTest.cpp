/*
 * Pins down the landing rules as two tables of worked cases, with no scene, physics or random
 * source involved. The first table checks the angle test alone; the second passes a contact, the
 * rules and a draw callback to the judgement and compares the whole verdict. That callback returns
 * the row's scripted draw and counts its calls, so a row fixes both the result and whether chance
 * was consulted. Rows share nothing but the constant rules, so their order is free and a new case
 * is just one more row.
 */
#include <gtest/gtest.h>

#include "game/battle/JudgeLanding.h"

namespace {

using game::BottleController;
using game::JudgeLanding;
using game::LandingContact;
using game::LandingVerdict;
using LandingType = BottleController::LandingType;

// The shipped rule book: upright within 15, wobble within 30; on the cap within 5, wobble within
// 12; a free wobble stands on a draw of at most 0.5.
constexpr game::LandingRules kRules{15.0f, 5.0f, 30.0f, 12.0f, 0.5f};

// Angles are in degrees and wrap at a full turn: 345 is 15 away from upright and passes a
// tolerance of 15, while 344.99 is 15.01 away and fails. The last row has zero tolerance, so it
// passes only if 360 counts as exactly upright.
TEST(JudgeLandingTest, CheckAngleIncludesItsBounds) {
    const struct {
        float angle;
        // Tolerance to either side of the target, bound included: 5 around upside down accepts 175
        // to 185.
        float successAngle;
        // Measures from 180 instead of from 0, which is why 0 fails here with a tolerance of 5.
        bool isRevers;
        bool expected;
    } cases[] = {
        {0.0f, 15.0f, false, true},   {15.0f, 15.0f, false, true},    {15.01f, 15.0f, false, false},
        {345.0f, 15.0f, false, true}, {344.99f, 15.0f, false, false}, {180.0f, 15.0f, false, false},
        {175.0f, 5.0f, true, true},   {185.0f, 5.0f, true, true},     {185.01f, 5.0f, true, false},
        {174.99f, 5.0f, true, false}, {0.0f, 5.0f, true, false},      {360.0f, 0.0f, false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BottleController::CheckAngle(c.angle, c.successAngle, c.isRevers), c.expected)
            << c.angle << " within " << c.successAngle << (c.isRevers ? " of upside down" : " of upright");
    }
}

// The verdict of a first contact, across what the two throwers impose. The opponent imposes its
// success draw, the player's gauge a landing type, or a forced failure for a miss.
TEST(JudgeLandingTest, VerdictFollowsWhatTheThrowerImposedAndTheAngle) {
    // Lies outside the draws used in the table, where 0.0 is a genuine draw that lets a wobble
    // stand. Returned by mistake it would also pass as at most 0.5, so the call count has to catch
    // an unwanted draw.
    constexpr float kNoDraw = -1.0f;
    const struct {
        const char* name;
        // Once set, no row scores: a forced success at 10 degrees gives the same verdict as a
        // forced failure there, and an imposed wobble falls without drawing.
        bool isFinishBattle;
        // When true, `result` decides success and the angle picks the side; when false, `imposed`
        // decides and the angle has no effect, so a cap landing holds even at 100.
        bool isForceResult;
        bool result;
        LandingType imposed;
        // For a forced success the nearer side wins and a tie goes to upright: 120 is 60 from
        // upside down and counts 2, while 90 and 270 count 1. Being outside the clean tolerance
        // only turns the landing into a wobble that still stands. A forced failure wobbles before
        // dropping when near either side, as at 10 or 185, and drops outright at 100.
        float angle;
        float draw;  // what the free wobble draws; kNoDraw where nothing may be drawn
        LandingVerdict expected;
    } cases[] = {
        {"opponent success, 10", false, true, true, LandingType::None, 10.0f, kNoDraw,
         {LandingType::Landing, LandingType::Landing, 1}},
        {"opponent success, 345", false, true, true, LandingType::None, 345.0f, kNoDraw,
         {LandingType::Landing, LandingType::Landing, 1}},
        {"opponent success, 20", false, true, true, LandingType::None, 20.0f, kNoDraw,
         {LandingType::Warning, LandingType::Landing, 1}},
        {"opponent success, 178", false, true, true, LandingType::None, 178.0f, kNoDraw,
         {LandingType::ReversLanding, LandingType::ReversLanding, 2}},
        {"opponent success, 120", false, true, true, LandingType::None, 120.0f, kNoDraw,
         {LandingType::ReversWarning, LandingType::ReversLanding, 2}},
        {"opponent success, 90", false, true, true, LandingType::None, 90.0f, kNoDraw,
         {LandingType::Warning, LandingType::Landing, 1}},
        {"opponent success, 270", false, true, true, LandingType::None, 270.0f, kNoDraw,
         {LandingType::Warning, LandingType::Landing, 1}},
        {"opponent failure, 10", false, true, false, LandingType::None, 10.0f, kNoDraw,
         {LandingType::Warning, LandingType::Drop, 0}},
        {"opponent failure, 185", false, true, false, LandingType::None, 185.0f, kNoDraw,
         {LandingType::ReversWarning, LandingType::Drop, 0}},
        {"opponent failure, 100", false, true, false, LandingType::None, 100.0f, kNoDraw,
         {LandingType::Drop, LandingType::Drop, 0}},
        {"gauge cap at any angle", false, false, false, LandingType::ReversLanding, 100.0f, kNoDraw,
         {LandingType::ReversLanding, LandingType::ReversLanding, 2}},
        {"gauge upright at any angle", false, false, false, LandingType::Landing, 200.0f, kNoDraw,
         {LandingType::Landing, LandingType::Landing, 1}},
        // A draw equal to the success rate still stands.
        {"gauge wobble that stands", false, false, false, LandingType::Warning, 100.0f, 0.5f,
         {LandingType::Warning, LandingType::Landing, 1}},
        {"gauge wobble that falls", false, false, false, LandingType::Warning, 100.0f, 0.51f,
         {LandingType::Warning, LandingType::Drop, 0}},
        {"gauge cap wobble that stands", false, false, false, LandingType::ReversWarning, 30.0f, 0.0f,
         {LandingType::ReversWarning, LandingType::ReversLanding, 2}},
        {"gauge miss near upright", false, true, false, LandingType::None, 345.0f, kNoDraw,
         {LandingType::Warning, LandingType::Drop, 0}},
        {"gauge miss far off", false, true, false, LandingType::None, 250.0f, kNoDraw,
         {LandingType::Drop, LandingType::Drop, 0}},
        {"imposed drop while upright", false, false, false, LandingType::Drop, 0.0f, kNoDraw,
         {LandingType::Drop, LandingType::Drop, 0}},
        {"imposed type out of range", false, false, false, static_cast<LandingType>(42), 0.0f, kNoDraw,
         {LandingType::Drop, LandingType::Drop, 0}},
        // The match is decided on the after-landing counts: nothing counts any more.
        {"decided: opponent success, 10", true, true, true, LandingType::None, 10.0f, kNoDraw,
         {LandingType::Warning, LandingType::Drop, 0}},
        {"decided: opponent success, 180", true, true, true, LandingType::None, 180.0f, kNoDraw,
         {LandingType::ReversWarning, LandingType::Drop, 0}},
        {"decided: opponent failure, 100", true, true, false, LandingType::None, 100.0f, kNoDraw,
         {LandingType::Drop, LandingType::Drop, 0}},
        {"decided: gauge upright", true, false, false, LandingType::Landing, 0.0f, kNoDraw,
         {LandingType::Drop, LandingType::Drop, 0}},
        {"decided: gauge cap", true, false, false, LandingType::ReversLanding, 180.0f, kNoDraw,
         {LandingType::Drop, LandingType::Drop, 0}},
        {"decided: gauge wobble", true, false, false, LandingType::Warning, 20.0f, kNoDraw,
         {LandingType::Warning, LandingType::Drop, 0}},
        {"decided: gauge cap wobble", true, false, false, LandingType::ReversWarning, 170.0f, kNoDraw,
         {LandingType::ReversWarning, LandingType::Drop, 0}},
        // Worth 2 whatever the lead; the match record holds the lead to N.
        {"cap landing while leading", false, false, false, LandingType::ReversLanding, 180.0f, kNoDraw,
         {LandingType::ReversLanding, LandingType::ReversLanding, 2}},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from zero for each row, so the count below belongs to a single judgement.
        int draws = 0;
        // The contact is filled by position and in a different order from the table's columns: the
        // finished flag goes last. Its flags are all plain bools, so a swapped pair would still
        // compile.
        const LandingVerdict verdict =
            JudgeLanding(LandingContact{c.angle, c.isForceResult, c.result, c.imposed, c.isFinishBattle}, kRules,
                         [&] {
                             ++draws;
                             return c.draw;
                         });
        // The type is what the contact first shows and the outcome is how it ends, so both need
        // checking: a wobble can end as a landing or a drop.
        EXPECT_EQ(verdict.landingType, c.expected.landingType);
        EXPECT_EQ(verdict.outcome, c.expected.outcome);
        EXPECT_EQ(verdict.count, c.expected.count);
        // Exact float comparison works here because the rows copy the constant itself.
        EXPECT_EQ(draws, c.draw == kNoDraw ? 0 : 1) << "drawn once for a free wobble, never otherwise";
    }
}

}  // namespace
