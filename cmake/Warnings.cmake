# Every line in this tree is ours, so every warning is an error.
add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers)
