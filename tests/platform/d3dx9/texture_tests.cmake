# Tests of the texture part of d3dx9.
# The decoder table makes its PNG and JPEG fixtures with libpng's and libjpeg-turbo's writers.
df_add_test(d3dx9_texture_test SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/TextureTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DecoderTableTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageFixtures.cpp
  LIBS d3dx9 dftest_device stb PkgConfig::PNG PkgConfig::JPEG)
target_include_directories(d3dx9_texture_test PRIVATE ${CMAKE_SOURCE_DIR})
# Inputs found by fuzzing the texture loader (scripts/fuzz texture), kept as regression cases.
target_compile_definitions(d3dx9_texture_test PRIVATE
  DF_TEXTURE_FUZZ_CASES="${CMAKE_CURRENT_LIST_DIR}/fuzz-cases")
