// vellum-bench: benchmarks of the engine and the game live in the files beside this one.
