#!/usr/bin/env python3
"""scripts/check-includes over small source trees: one file with one include per case."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECKER = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check-includes"

# (file, include line, passes)
CASES = [
    ("src/game/bike/a.cpp", "#include <vector>", True),
    ("src/game/bike/a.cpp", "#include <glm/glm.hpp>", True),
    ("src/game/bike/a.cpp", "#include <SDL.h>", False),
    ("src/game/bike/a.cpp", "#include <nlohmann/json.hpp>", False),
    ("content/prefabs/a.h", "#include <btBulletDynamicsCommon.h>", False),
    ("content/prefabs/a.h", '#include "content/prefabs/bikes.h"', True),
    ("src/game/bike/a.cpp", '#include "content/prefabs/bikes.h"', False),
    ("src/platform/a.cpp", '#include "game/run_state.h"', False),
    ("src/engine/core/a.cpp", '#include "platform/os.h"', False),
    ("src/platform/a.cpp", "#include <nlohmann/json.hpp>", True),
    ("src/platform/a.cpp", "#include <sqlite3.h>", True),
    ("src/platform/a.cpp", "#include <sqlite3ext.h>", False),
    ("src/platform/a.cpp", "#include <epoxy/gl.h>", False),
    ("src/platform/a.cpp", "#include <SDL2/SDL.h>", False),
    ("src/platform/a.cpp", "#include <fcntl.h>", True),
    ("src/game/ui/a.cpp", '#include "engine/render/internal/renderer.h"', False),
    ("src/platform/a.cpp", '#include "engine/backend/internal/sdl_backend.h"', False),
    ("src/game/ui/a.cpp", '#include "src/engine/render/renderer.h"', False),
    ("src/game/ui/a.cpp", '#include "engine/render/camera.h"', True),
    ("src/engine/render/a.cpp", '#include "engine/render/internal/renderer.h"', True),
    ("src/engine/render/a.cpp", "#include <epoxy/gl.h>", True),
    ("src/game/ui/a.cpp", "// #include <SDL.h> in a comment is no include", True),
]


class CheckIncludes(unittest.TestCase):
    def test_cases(self):
        for path, line, passes in CASES:
            with self.subTest(path=path, line=line), tempfile.TemporaryDirectory() as root:
                for layer in ("content", "src/game", "src/platform", "src/engine"):
                    (pathlib.Path(root) / layer).mkdir(parents=True)
                file = pathlib.Path(root) / path
                file.parent.mkdir(parents=True, exist_ok=True)
                file.write_text(f"#pragma once\n{line}\n")
                run = subprocess.run([sys.executable, str(CHECKER), root], capture_output=True, text=True)
                self.assertEqual(run.returncode == 0, passes, run.stdout)
                if not passes:
                    self.assertIn(f"{path}:2:", run.stdout)


if __name__ == "__main__":
    unittest.main()
