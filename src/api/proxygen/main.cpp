// velkora-proxygen: turns the proxy schemas of src/api into C++ (see ProxySchema.h).
// Usage: velkora-proxygen <output folder> <schema file>...
// Writes <output folder>/api/<schema name>.h and .cpp per schema and
// <output folder>/api/ClientModule2Getters.h; a file whose text is unchanged is left alone, so
// a schema edit rebuilds only what it changed.

#include "ProxySchema.h"
#include "ProxyWriter.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(path.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteIfChanged(const fs::path &path, const std::string &text)
{
    std::error_code ec;
    if (fs::exists(path, ec) && ReadFile(path) == text)
        return;
    const fs::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out)
            throw std::runtime_error(temporary.string() + ": cannot be written");
    }
    fs::rename(temporary, path);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::cerr << "usage: velkora-proxygen <output folder> <schema file>...\n";
        return 2;
    }
    try {
        const fs::path outDir = fs::path(argv[1]) / "api";
        fs::create_directories(outDir);
        std::vector<ProxySchema::Schema> schemas;
        std::vector<std::string> units;
        for (int i = 2; i < argc; ++i) {
            const fs::path file(argv[i]);
            const std::string unit = file.stem().string();
            schemas.push_back(ProxySchema::Parse(ReadFile(file), file.filename().string()));
            units.push_back(unit);
            WriteIfChanged(outDir / (unit + ".h"), ProxyWriter::Header(schemas.back(), unit));
            WriteIfChanged(outDir / (unit + ".cpp"), ProxyWriter::Source(schemas.back(), unit));
        }
        WriteIfChanged(outDir / "ClientModule2Getters.h", ProxyWriter::Getters(schemas, units));
    } catch (const std::exception &e) {
        std::cerr << "velkora-proxygen: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
