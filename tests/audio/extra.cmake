# The SDL2_mixer backend and the sound probe are tested here.
target_link_libraries(test_audio PRIVATE vellum_media_sdl)
