// DirtyBoxes: the few rectangles a partial redraw draws again. Shared by the backends whose
// canvas keeps its pixels between frames (the desktop's software renderer, the browser's
// WebGL canvas); pure geometry in whatever pixel space the backend works in.
#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

namespace engine {

struct DirtyBox {
    float x0, y0, x1, y1;
};

inline float BoxArea(float x0, float y0, float x1, float y1) {
    return std::max(0.f, x1 - x0) * std::max(0.f, y1 - y0);
}

// Joins every pair of boxes that touch or overlap until none does.
inline void MergeOverlapping(std::vector<DirtyBox>& boxes) {
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < boxes.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < boxes.size() && !merged; ++j) {
                DirtyBox &p = boxes[i], &q = boxes[j];
                if (p.x0 <= q.x1 && q.x0 <= p.x1 && p.y0 <= q.y1 && q.y0 <= p.y1) {
                    p = {std::min(p.x0, q.x0), std::min(p.y0, q.y0), std::max(p.x1, q.x1),
                         std::max(p.y1, q.y1)};
                    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                }
            }
    }
}

// Past `cap` boxes, joins the pair whose union grows least, until `cap` are left.
inline void CapBoxes(std::vector<DirtyBox>& boxes, std::size_t cap) {
    while (boxes.size() > cap) {
        std::size_t bi = 0, bj = 1;
        float best = std::numeric_limits<float>::infinity();
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const DirtyBox &p = boxes[i], &q = boxes[j];
                const float grow = BoxArea(std::min(p.x0, q.x0), std::min(p.y0, q.y0), std::max(p.x1, q.x1),
                                           std::max(p.y1, q.y1)) -
                                   BoxArea(p.x0, p.y0, p.x1, p.y1) - BoxArea(q.x0, q.y0, q.x1, q.y1);
                if (grow < best) best = grow, bi = i, bj = j;
            }
        DirtyBox &p = boxes[bi], &q = boxes[bj];
        p = {std::min(p.x0, q.x0), std::min(p.y0, q.y0), std::max(p.x1, q.x1), std::max(p.y1, q.y1)};
        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(bj));
    }
}

inline float TotalArea(const std::vector<DirtyBox>& boxes) {
    float total = 0;
    for (const DirtyBox& d : boxes) total += BoxArea(d.x0, d.y0, d.x1, d.y1);
    return total;
}

}  // namespace engine
