# The decoder's sources on plain memory, relative to this folder: one list for the module's
# build and for the fuzz build, which compiles them again with its own instrumentation.
set(SORNDEC_CORE_SOURCES
  abort_watch.cpp
  color_dither.cpp
  color_dither_avx2.cpp
  color_histogram.cpp
  dib_layout.cpp
  expand.cpp
  gray_dither.cpp
  gray_dither_avx2.cpp
  gray_level_dither.cpp
  gray_palette.cpp
  helper_pool.cpp
  indexed_expand.cpp
  jpeg_stream.cpp
  median_cut.cpp
  memory_limit.cpp
  nearest_color.cpp
  palette.cpp
  palette_refine.cpp
  parallel_strips.cpp
  row_pipeline.cpp
  two_passes.cpp
  vector_units.cpp)
