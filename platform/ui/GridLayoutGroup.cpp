/*
 * Places children in equal cells, row by row or column by column. Measuring and placing both
 * collect the children into scratch_ and derive columns and rows from GridShape, so they agree on
 * the grid. A flexible grid takes its shape from the rect's current size, so the size along the
 * start axis must be settled before the other axis is measured.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace eng {

void GridLayoutGroup::GridShape(const RectTransform& self, int count, int& columns,
                                int& rows) const {
    count = std::max(count, 0);
    // At least 1, because it becomes a divisor below.
    int n = std::max(constraintCount, 1);
    // n cells need only n - 1 gaps, so one spacing is added before dividing: inner 320, cell 100
    // and spacing 10 give 330 / 110 = 3. The 0.001 keeps rounding from losing a cell on an exact
    // fit.
    auto fit = [&](int axis) {
        float inner = self.size()[axis] - (axis == 0 ? padding.horizontal() : padding.vertical());
        float step = cellSize[axis] + spacing[axis];
        return step > 0.0f
                   ? std::max(1,
                              static_cast<int>(std::floor((inner + spacing[axis] + 0.001f) / step)))
                   : 1;
    };
    // Rounds up so a partly filled line counts: 7 children in 3 columns need 3 rows.
    auto ceilDiv = [](int a, int b) { return b > 0 ? (a + b - 1) / b : 0; };
    switch (constraint) {
        case Constraint::FixedColumnCount:
            columns = n;
            rows = ceilDiv(count, columns);
            break;
        case Constraint::FixedRowCount:
            rows = n;
            columns = ceilDiv(count, rows);
            break;
        case Constraint::Flexible:
            if (startAxis == StartAxis::Horizontal) {
                columns = fit(0);
                rows = ceilDiv(count, columns);
            } else {
                rows = fit(1);
                columns = ceilDiv(count, rows);
            }
            break;
    }
}

float GridLayoutGroup::MinSize(const RectTransform& self, int axis) const {
    CollectChildren(self, scratch_);
    int count = static_cast<int>(scratch_.size());
    int cols = 0, rows = 0;
    GridShape(self, count, cols, rows);
    bool fixed = (axis == 0 && constraint == Constraint::FixedColumnCount) ||
                 (axis == 1 && constraint == Constraint::FixedRowCount);
    // A fixed axis asks for its full count even with fewer children; the other cases ask for one
    // cell, or none when empty.
    int cells = fixed ? (axis == 0 ? cols : rows) : (count > 0 ? 1 : 0);
    float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    return pad + cellSize[axis] * static_cast<float>(cells) +
           spacing[axis] * static_cast<float>(std::max(cells - 1, 0));
}

float GridLayoutGroup::PreferredSize(const RectTransform& self, int axis) const {
    CollectChildren(self, scratch_);
    int count = static_cast<int>(scratch_.size());
    int cols = 0, rows = 0;
    GridShape(self, count, cols, rows);
    if (constraint == Constraint::Flexible &&
        ((axis == 0) == (startAxis == StartAxis::Horizontal))) {
        // Along the start axis a flexible grid would like to be square-ish.
        int n = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
        (axis == 0 ? cols : rows) = n;
    }
    int cells = axis == 0 ? cols : rows;
    float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    return pad + cellSize[axis] * static_cast<float>(cells) +
           spacing[axis] * static_cast<float>(std::max(cells - 1, 0));
}

void GridLayoutGroup::SetLayout(RectTransform& self) {
    CollectChildren(self, scratch_);
    int count = static_cast<int>(scratch_.size());
    if (count == 0) return;
    int cols = 1, rows = 1;
    GridShape(self, count, cols, rows);
    cols = std::max(cols, 1);
    rows = std::max(rows, 1);
    bool horizontalFirst = startAxis == StartAxis::Horizontal;
    // Cells filled before stepping to the next line: a row's length or a column's.
    int perMain = horizontalFirst ? cols : rows;
    // Counts only the columns and rows that hold children, so alignment centres the real block. 4
    // children, column first, in 3 fixed columns make 2 rows and fill just 2 columns.
    int usedX =
        horizontalFirst ? std::min(cols, count) : std::min(cols, (count + perMain - 1) / perMain);
    int usedY =
        horizontalFirst ? std::min(rows, (count + perMain - 1) / perMain) : std::min(rows, count);
    vec2 size = self.size();
    vec2 required(
        cellSize.x * static_cast<float>(usedX) + spacing.x * static_cast<float>(usedX - 1),
        cellSize.y * static_cast<float>(usedY) + spacing.y * static_cast<float>(usedY - 1));
    vec2 start(padding.left + AlignmentOffset(0, size.x - padding.horizontal(), required.x),
               padding.top + AlignmentOffset(1, size.y - padding.vertical(), required.y));
    bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < count; ++i) {
        int x = horizontalFirst ? i % perMain : i / perMain;
        int y = horizontalFirst ? i / perMain : i % perMain;
        // Mirrored within the used cells, not the whole grid, so the block stays where alignment
        // put it. With 3 used columns, x = 0 becomes 2, and a short last row sits against the
        // right side.
        if (fromRight) x = usedX - 1 - x;
        if (fromBottom) y = usedY - 1 - y;
        RectTransform& c = *scratch_[static_cast<std::size_t>(i)];
        SetChildAlongAxis(c, 0, start.x + (cellSize.x + spacing.x) * static_cast<float>(x),
                          cellSize.x);
        SetChildAlongAxis(c, 1, start.y + (cellSize.y + spacing.y) * static_cast<float>(y),
                          cellSize.y);
    }
}

}  // namespace eng
