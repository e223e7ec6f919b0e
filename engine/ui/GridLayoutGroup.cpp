/*
 * Places active children in cells of one size, filling a row before starting the next. SetLayout
 * and PreferredSize take the column count from the same Columns call and round the row count up
 * the same way, so the size reported matches the grid placed. With the Flexible constraint the
 * count depends on this rectangle's current width, so that width has to be settled first.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

int GridLayoutGroup::Columns(int count) const {
    if (count <= 0) return 1;
    switch (constraint) {
        case Constraint::FixedColumnCount: return std::max(1, constraintCount);
        case Constraint::FixedRowCount: {
            int rows = std::max(1, constraintCount);
            // Rounds up so the rows never exceed the constraint: 7 children in 3 rows give 3
            // columns.
            return std::max(1, (count + rows - 1) / rows);
        }
        case Constraint::Flexible: {
            float w = rectTransform().rect().width - padding.horizontal();
            float step = cellSize.x + spacing.x;
            // c columns have only c - 1 gaps, so one spacing is added before dividing: width 320,
            // cells of 100 and gaps of 10 give 330 / 110 = 3. The 0.001 keeps an exact fit from
            // being rounded down to one column fewer.
            int c = step > 0.f ? static_cast<int>(std::floor((w + spacing.x + 0.001f) / step)) : 1;
            return std::clamp(c, 1, count);
        }
    }
    return 1;
}

void GridLayoutGroup::SetLayout() {
    auto kids = Children();
    if (kids.empty()) return;
    int n = static_cast<int>(kids.size());
    int cols = Columns(n);
    int rows = (n + cols - 1) / cols;
    Rect own = rectTransform().rect();
    Vector2 avail(own.width - padding.horizontal(), own.height - padding.vertical());
    Vector2 block(cols * cellSize.x + (cols - 1) * spacing.x, rows * cellSize.y + (rows - 1) * spacing.y);
    // A block larger than the room starts at the padding and runs over the right or bottom edge.
    float x0 = padding.left + std::max(0.f, avail.x - block.x) * AlignX();
    float y0 = padding.top + std::max(0.f, avail.y - block.y) * AlignY();
    for (int i = 0; i < n; ++i) {
        int c = i % cols, r = i / cols;
        Place(*kids[static_cast<std::size_t>(i)], x0 + c * (cellSize.x + spacing.x), y0 + r * (cellSize.y + spacing.y),
              cellSize.x, cellSize.y);
    }
}

Vector2 GridLayoutGroup::PreferredSize() const {
    int n = static_cast<int>(Children().size());
    if (n == 0) return {padding.horizontal(), padding.vertical()};
    int cols = Columns(n);
    int rows = (n + cols - 1) / cols;
    return {padding.horizontal() + cols * cellSize.x + (cols - 1) * spacing.x,
            padding.vertical() + rows * cellSize.y + (rows - 1) * spacing.y};
}

}  // namespace engine
