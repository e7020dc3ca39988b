/* The image decoder and resizer the texture loader uses, built from the system's stb headers
   into the fuzz target itself, with its coverage and sanitizers, in place of libstb. */
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_resize.h>
