/*
 * Turns anchors, pivot and offsets into a size and a corner for a given parent size, and a wanted
 * size back into sizeDelta.
 */
#include "engine/ui/RectTransform.h"

namespace engine {

Vec2 RectTransform::SizeIn(const Vec2& parentSize) const {
    // Anchors 0 and 1 in a parent 200 wide with sizeDelta -20 give 180.
    return (anchorMax - anchorMin) * parentSize + sizeDelta;
}

Vec2 RectTransform::MinCornerIn(const Vec2& parentSize) const {
    Vec2 anchorPivot = anchorMin + (anchorMax - anchorMin) * pivot;
    return anchorPivot * parentSize + anchoredPosition - pivot * SizeIn(parentSize);
}

void RectTransform::SetSizeWithCurrentAnchors(const Vec2& size, const Vec2& parentSize) {
    sizeDelta = size - (anchorMax - anchorMin) * parentSize;
}

}  // namespace engine
