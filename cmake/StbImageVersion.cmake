# Which stb_image the build gets, checked at configure time.
#
# platform/d3dx9/d3dx9_image.cpp hands TGA, BMP, binary PNM and Radiance HDR files to stb_image
# (PNG and JPEG go to libpng and libjpeg-turbo) behind guards, each written against a fault of
# stb_image 2.27, the version of Debian 12's libstb-dev:
#   - PNM header numbers are bounded before stb_image reads them into an int without a bound;
#   - a 16-bit PNM is read at 16 bits and narrowed by the guard (2.27 reads past its buffer
#     when asked for four 8-bit channels, and keeps the low byte of each sample);
#   - an HDR file whose run-length scanlines never end (a literal run of 0, data cut short)
#     is refused before stb_image loops over it for ever;
#   - a header claiming more pixels than the file can hold is refused (stb_image reads zeros
#     past the end of the data and would fill the whole claimed picture).
# Another version may have mended some of these faults and brought others, so the guards are
# to be reviewed against it (its change log and the fuzz target, scripts/fuzz texture) before
# it is taken. df_check_stb_image_version reads the version from the first line of the
# stb_image.h in the given folder ("/* stb_image - vX.YY - ..."), stops the configuration when
# it is not the one reviewed, and gives the target the definition DF_STB_IMAGE_VERSION (227 for
# 2.27), without which d3dx9_image.cpp does not compile: so the check cannot be left out of a
# build (the fuzz project's included). libstb.so comes from the same package as the header.
set(DF_STB_IMAGE_REVIEWED_VERSION 2.27)

function(df_check_stb_image_version target include_dir)
  file(STRINGS "${include_dir}/stb_image.h" first REGEX "^/\\* stb_image - v[0-9]+\\.[0-9]+ "
       LIMIT_COUNT 1)
  if(NOT first MATCHES "v([0-9]+)\\.([0-9]+)")
    message(FATAL_ERROR "${include_dir}/stb_image.h names no version on its first line; the "
                        "guards in platform/d3dx9/d3dx9_image.cpp are written for stb_image "
                        "${DF_STB_IMAGE_REVIEWED_VERSION}")
  endif()
  set(found "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}")
  if(NOT found VERSION_EQUAL DF_STB_IMAGE_REVIEWED_VERSION)
    message(FATAL_ERROR "stb_image ${found} found in ${include_dir}; the guards in "
                        "platform/d3dx9/d3dx9_image.cpp are written for stb_image "
                        "${DF_STB_IMAGE_REVIEWED_VERSION}. Review them against ${found} "
                        "(cmake/StbImageVersion.cmake says what each guards against) and then "
                        "raise DF_STB_IMAGE_REVIEWED_VERSION there and in d3dx9_image.cpp.")
  endif()
  math(EXPR number "${CMAKE_MATCH_1} * 100 + ${CMAKE_MATCH_2}")
  target_compile_definitions(${target} PRIVATE DF_STB_IMAGE_VERSION=${number})
  message(STATUS "stb_image ${found}, the version the image guards were reviewed against")
endfunction()
