#pragma once

// Where the right-click calibration of a picture stands: which reference points have been
// clicked (their marks are drawn) and so what the next right click means. The view owns the step
// prompt; whether one is on screen is the other half of the rule, passed in.
class CalibrationStep {
public:
    enum Stage {
        AwaitingOrigin, // no reference point clicked
        AwaitingXLimit, // the origin clicked
        AwaitingYLimit, // the origin and the X-axis limit clicked
        Calibrated,     // all three clicked: right clicks add data points
    };

    enum class Click { Ignored, Origin, XLimit, YLimit, DataPoint };

    constexpr CalibrationStep() = default;
    constexpr explicit CalibrationStep(Stage stage) : m_stage(stage) {}

    constexpr Stage GetStage() const { return m_stage; }
    constexpr bool OriginMarked() const { return m_stage >= AwaitingXLimit; }
    constexpr bool XLimitMarked() const { return m_stage >= AwaitingYLimit; }
    constexpr bool YLimitMarked() const { return m_stage >= Calibrated; }

    // With a prompt on screen a click is the reference point the stage awaits (nothing once all
    // three are in); without one it adds a data point once calibrated, and is ignored before.
    constexpr Click Meaning(bool promptShown) const
    {
        if (!promptShown)
            return m_stage == Calibrated ? Click::DataPoint : Click::Ignored;
        switch (m_stage) {
        case AwaitingOrigin:
            return Click::Origin;
        case AwaitingXLimit:
            return Click::XLimit;
        case AwaitingYLimit:
            return Click::YLimit;
        case Calibrated:
            break;
        }
        return Click::Ignored;
    }

    // The awaited reference point was clicked: its mark stands from now on.
    constexpr CalibrationStep Advance() const
    {
        return CalibrationStep(m_stage == Calibrated ? Calibrated : static_cast<Stage>(m_stage + 1));
    }

    // The value dialog of the point just clicked was cancelled: its mark goes, and the same point
    // is awaited again.
    constexpr CalibrationStep Retake() const
    {
        return CalibrationStep(m_stage == AwaitingOrigin ? AwaitingOrigin : static_cast<Stage>(m_stage - 1));
    }

    friend constexpr bool operator==(CalibrationStep, CalibrationStep) = default;

private:
    Stage m_stage = AwaitingOrigin;
};
