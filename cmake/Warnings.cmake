# Every line in this tree is ours, so every warning is an error.
# Win16 code passes procedures as FARPROC and casts them back to their own types
# (MakeProcInstance, GetProcAddress, export tables): those casts are the idiom, not a fault.
add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers -Wno-cast-function-type)
