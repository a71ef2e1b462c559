/*
 * Checks how a calibration step turns picture clicks into axis reference points and, after those,
 * into data points. Advance moves the stage from the origin to the X limit, the Y limit and then
 * calibrated, while Retake moves it back by one. The tests use the step each call returns. Meaning
 * combines the stage with whether the prompt is shown, so the same stage can accept a click or
 * ignore it.
 */
#include "core/CalibrationStep.h"

#include <gtest/gtest.h>

namespace {

using Click = CalibrationStep::Click;
using Stage = CalibrationStep::Stage;

TEST(CalibrationStep, WhatAClickMeans)
{
    const struct {
        Stage stage;
        bool promptShown;
        Click meaning;
    } cases[] = {
        {CalibrationStep::AwaitingOrigin, true, Click::Origin},
        {CalibrationStep::AwaitingXLimit, true, Click::XLimit},
        {CalibrationStep::AwaitingYLimit, true, Click::YLimit},
        {CalibrationStep::Calibrated, true, Click::Ignored},
        // No prompt: Idle until all three are in, then digitizing.
        {CalibrationStep::AwaitingOrigin, false, Click::Ignored},
        {CalibrationStep::AwaitingXLimit, false, Click::Ignored},
        {CalibrationStep::AwaitingYLimit, false, Click::Ignored},
        {CalibrationStep::Calibrated, false, Click::DataPoint},
    };
    // All eight pairs of stage and prompt are listed, and each starts from a fresh step, so row
    // order does not matter here.
    for (const auto &c : cases)
        EXPECT_EQ(CalibrationStep(c.stage).Meaning(c.promptShown), c.meaning)
            << c.stage << (c.promptShown ? " with" : " without") << " a prompt";
}

TEST(CalibrationStep, EachReferenceClickMarksItsPoint)
{
    CalibrationStep step;
    EXPECT_EQ(step.GetStage(), CalibrationStep::AwaitingOrigin);
    const struct {
        Stage after;
        bool origin, xLimit, yLimit;
    } clicks[] = {
        {CalibrationStep::AwaitingXLimit, true, false, false},
        {CalibrationStep::AwaitingYLimit, true, true, false},
        {CalibrationStep::Calibrated, true, true, true},
        {CalibrationStep::Calibrated, true, true, true}, // nothing further to mark
    };
    // One step is carried through the rows, so their order matters: each row is the state after
    // one more Advance, and the marks already set must stay set.
    for (const auto &c : clicks) {
        step = step.Advance();
        EXPECT_EQ(step.GetStage(), c.after);
        EXPECT_EQ(step.OriginMarked(), c.origin) << c.after;
        EXPECT_EQ(step.XLimitMarked(), c.xLimit) << c.after;
        EXPECT_EQ(step.YLimitMarked(), c.yLimit) << c.after;
    }
}

// A cancelled value dialog takes back the point it was for, and only that one; a Y-axis limit
// taken back leaves the calibration unfinished, so no click becomes a data point.
TEST(CalibrationStep, RetakeAwaitsThePointJustClickedAgain)
{
    const struct {
        Stage before, after;
    } cases[] = {
        {CalibrationStep::AwaitingOrigin, CalibrationStep::AwaitingOrigin},
        {CalibrationStep::AwaitingXLimit, CalibrationStep::AwaitingOrigin},
        {CalibrationStep::AwaitingYLimit, CalibrationStep::AwaitingXLimit},
        {CalibrationStep::Calibrated, CalibrationStep::AwaitingYLimit},
    };
    for (const auto &c : cases) {
        const CalibrationStep retaken = CalibrationStep(c.before).Retake();
        EXPECT_EQ(retaken.GetStage(), c.after) << c.before;
        EXPECT_EQ(retaken.Meaning(false), Click::Ignored) << c.before;
        // Advancing again returns to the stage before the retake. AwaitingOrigin is the exception:
        // Retake has no earlier stage and stays there, so Advance leads on to AwaitingXLimit.
        EXPECT_EQ(retaken.Advance().GetStage(),
                  c.before == CalibrationStep::AwaitingOrigin ? CalibrationStep::AwaitingXLimit : c.before)
            << c.before;
    }
}

} // namespace
