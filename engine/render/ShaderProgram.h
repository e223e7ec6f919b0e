#pragma once
// A linked OpenGL program with uniform look-ups cached by name. Needs a current GL context.

#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    /// Compiles and links; on failure logs the compiler's message and returns false.
    bool Build(std::string_view name, const char* vertexSource, const char* fragmentSource);
    bool valid() const { return program_ != 0; }
    unsigned id() const { return program_; }
    void Use() const;
    /// Location of a uniform (-1 when the program has none of that name).
    int Uniform(const char* name);

private:
    unsigned program_ = 0;
    std::unordered_map<std::string, int> uniforms_;
};

}  // namespace engine
