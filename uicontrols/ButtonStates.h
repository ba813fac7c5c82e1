#pragma once

#include <optional>

namespace Veltrix {

// Which of the button's three colour sets is on show.
enum class ColourSet { MouseDown, GetFocus, LostFocus };

// The colour-state button's rules, without a widget: what each event of the caption and of the
// control's focus does to the pressed flag, which colour set it applies (none when it leaves the
// colours as they are) and whether a click raises Click.
class ButtonStates {
public:
    enum class MouseButton { Left, Right, Middle };

    // A press on the caption: the flag records whether it was the left button, which alone
    // shows the MouseDown colours.
    std::optional<ColourSet> pressCaption(MouseButton b)
    {
        m_pressed = b == MouseButton::Left;
        return m_pressed ? std::optional(ColourSet::MouseDown) : std::nullopt;
    }
    // A release on the caption, any button.
    ColourSet releaseCaption() const { return ColourSet::GetFocus; }
    // A click on the caption raises Click only after a left press.
    bool clickCaption() const { return m_pressed; }
    // Focus arriving shows the GetFocus colours only once the button has been left-clicked.
    std::optional<ColourSet> focusIn() const { return m_pressed ? std::optional(ColourSet::GetFocus) : std::nullopt; }
    ColourSet focusOut() const { return ColourSet::LostFocus; }
    ColourSet show() const { return ColourSet::LostFocus; }

    bool pressed() const { return m_pressed; }

private:
    bool m_pressed = false;
};

} // namespace Veltrix
