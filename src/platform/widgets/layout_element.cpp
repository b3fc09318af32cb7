/*
 * Ties the two sizing components to their RectTransform: each claims its own slot there in Awake,
 * keeps the result in rect_, and hands that same reference back in OnDestroy, so Awake has to come
 * first for the release to match.
 */
#include "platform/widgets/layout_element.h"

#include "platform/scene/reflect.h"

REFLECT_ENUM(FitMode, Unconstrained, MinSize, PreferredSize)

void LayoutElement::Awake() { rect_ = RectTransform::Claim<LayoutElement>(this, &RectTransform::element_); }
void LayoutElement::OnDestroy() { RectTransform::Release<LayoutElement>(rect_, this, &RectTransform::element_); }
void ContentSizeFitter::Awake() { rect_ = RectTransform::Claim<ContentSizeFitter>(this, &RectTransform::fitter_); }
void ContentSizeFitter::OnDestroy() { RectTransform::Release<ContentSizeFitter>(rect_, this, &RectTransform::fitter_); }

REFLECT(LayoutElement, Component, FIELD(ignoreLayout), FIELD(minWidth), FIELD(minHeight), FIELD(preferredWidth),
        FIELD(preferredHeight), FIELD(flexibleWidth), FIELD(flexibleHeight))
REFLECT(ContentSizeFitter, Component, FIELD(horizontalFit), FIELD(verticalFit))
