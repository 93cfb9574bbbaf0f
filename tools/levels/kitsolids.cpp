// kitsolids: prints the solid boxes of the level kits as JSON, so the level generator can put
// zombies on roofs and keep placements out of walls without building the art itself.
//   kitsolids Kit_CityStreet Kit_IndustrialYard ... > content/levels/kit_solids.json

#include <cstdio>
#include <string>

#include "platform/art/ArtLibrary.h"
#include "platform/core/Paths.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: kitsolids CONTENT_DIR KIT...\n");
        return 2;
    }
    gs::Paths::setContentDir(argv[1]);
    std::printf("{\n");
    for (int i = 2; i < argc; ++i) {
        auto model = gs::art::ArtLibrary::model(argv[i]);
        if (!model) {
            std::fprintf(stderr, "kitsolids: no model %s\n", argv[i]);
            return 1;
        }
        std::printf("  \"%s\": [", argv[i]);
        bool first = true;
        for (const auto& node : model->nodes)
            for (const auto& c : node.colliders) {
                if (c.kind != gs::art::PartCollider::Kind::Box || c.trigger) continue;
                std::printf("%s\n    [%.3f, %.3f, %.3f, %.3f, %.3f, %.3f]", first ? "" : ",", c.center.x, c.center.y, c.center.z,
                            c.size.x, c.size.y, c.size.z);
                first = false;
            }
        std::printf("\n  ]%s\n", i + 1 < argc ? "," : "");
    }
    std::printf("}\n");
    return 0;
}
