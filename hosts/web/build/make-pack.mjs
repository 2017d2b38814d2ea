// Packs files into one download for the page: "PWPACK1\n", the index's length (4 bytes, little
// endian), the index as JSON ([{path, size}] in order) and the files' bytes one after another.
// usage: node make-pack.mjs OUT DIR=/mount... FILE...
//   DIR=/mount   every file of DIR and of its folders (the voice lines' languages) as /mount/NAME and
//                /mount/FOLDER/NAME, leaving out the build's own (CMakeFiles/, *.cmake)
//   FILE         the file at its own absolute path
// make-site.mjs packs the parts of the page's pack with the same functions.
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

// Every file of DIR and its folders as {path: MOUNT/REL, file}, in name order.
export function listFiles(dir, mount) {
  const entries = [];
  const walk = (d, m) => {
    for (const name of fs.readdirSync(d).sort()) {
      const file = path.join(d, name);
      if (name === "CMakeFiles" || name.endsWith(".cmake")) continue;
      if (fs.statSync(file).isDirectory()) walk(file, `${m}/${name}`);
      else entries.push({ path: `${m}/${name}`, file });
    }
  };
  walk(dir, mount);
  return entries;
}

// The pack's bytes for [{path, file}].
export function packBytes(entries) {
  const blobs = entries.map((e) => fs.readFileSync(e.file));
  const index = Buffer.from(JSON.stringify(entries.map((e, i) => ({ path: e.path, size: blobs[i].length }))));
  const head = Buffer.alloc(12);
  head.write("PWPACK1\n", 0, "latin1");
  head.writeUInt32LE(index.length, 8);
  return Buffer.concat([head, index, ...blobs]);
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [out, ...sources] = process.argv.slice(2);
  if (!out || sources.length === 0) {
    console.error("usage: node make-pack.mjs OUT DIR=/mount... FILE...");
    process.exit(2);
  }
  const entries = [];
  for (const source of sources) {
    const eq = source.indexOf("=");
    if (eq > 0) entries.push(...listFiles(source.slice(0, eq), source.slice(eq + 1)));
    else entries.push({ path: path.resolve(source), file: source });
  }
  const tmp = `${out}.tmp`;
  fs.writeFileSync(tmp, packBytes(entries));
  fs.renameSync(tmp, out);
  console.log(`${out}: ${entries.length} files, ${(fs.statSync(out).size / 1048576).toFixed(1)} MB`);
}
