/*
 * Changes an image's opacity and ignores a null image, so callers need no check.
 */
#include "promo/image_ext.h"

namespace Cinema {

void ImageExt::SetAlpha(engine::Image* image, float alpha) {
  if (image) image->color.a = alpha;
}

}  // namespace Cinema
