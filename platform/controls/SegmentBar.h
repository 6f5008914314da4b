#pragma once
#include "platform/controls/Control.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

// A bar of segments. A press of the user (a click, Space on the segment Tab
// brought the focus to, an accessibility action) changes the selection as
// the style says, then raises Pressed with the segment's index; a selection
// changed by the program raises nothing. A disabled bar raises nothing.
class SegmentBar : public Control {
public:
    enum SelectionStyle : int64_t { SelectSingle = 0, SelectToggle = 1, SelectNone = 2 };

    explicit SegmentBar(AppWindow* window, Control* parent = nullptr);

    SelectionStyle Style() const { return style_; }
    void SetSelectionStyle(SelectionStyle s) { style_ = s; }

    void AddSegment(const QString& caption, int64_t width = 0, bool selected = false);
    int64_t SegmentCount() const { return int64_t(segs_.size()); }
    QString SegmentCaptionAt(int64_t i) const;
    void SetSegmentCaptionAt(int64_t i, const QString& caption);
    bool SegmentSelectedAt(int64_t i) const;
    void SetSegmentSelectedAt(int64_t i, bool on);
    int64_t SegmentWidthAt(int64_t i) const;
    // Spreads the bar's width over its segments.
    void SizeToFit();

    // A press of segment i as the user makes it.
    void PressSegment(int64_t i);

    std::function<void(SegmentBar&, int64_t segment)> Pressed;

private:
    struct Segment {
        QString caption;
        int width = 0;
        bool selected = false;
    };
    void syncWidgets();

    SelectionStyle style_ = SelectSingle;
    std::vector<Segment> segs_;
};

} // namespace platform
