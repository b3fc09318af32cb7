/*
 * Claims the mask slot of a RectTransform in Awake and releases it in OnDestroy.
 */
#include "platform/widgets/rect_mask.h"

#include "platform/scene/reflect.h"

void RectMask::Awake() { rect_ = RectTransform::Claim<RectMask>(this, &RectTransform::mask_); }
void RectMask::OnDestroy() { RectTransform::Release<RectMask>(rect_, this, &RectTransform::mask_); }

REFLECT(RectMask, Component)
