#pragma once
#include "platform/ui/LayoutGroup.h"

namespace eng {

// Lays children out in cells of one size, filling rows (or columns) from a start corner.
class GridLayoutGroup : public LayoutGroup {
    ENG_COMPONENT(GridLayoutGroup)
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class StartAxis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    vec2 cellSize{100.0f, 100.0f};
    vec2 spacing{0.0f};
    Corner startCorner = Corner::UpperLeft;
    StartAxis startAxis = StartAxis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void SetLayout(RectTransform& self) override;
    float MinSize(const RectTransform& self, int axis) const override;
    float PreferredSize(const RectTransform& self, int axis) const override;

    // Columns and rows for `count` children in `self`.
    void GridShape(const RectTransform& self, int count, int& columns, int& rows) const;
};

}  // namespace eng
