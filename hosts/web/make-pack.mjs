// Packs files into one download for the page: "PWPACK1\n", the index's length (4 bytes, little
// endian), the index as JSON ([{path, size}] in order) and the files' bytes one after another.
// usage: node make-pack.mjs OUT DIR=/mount... FILE...
//   DIR=/mount   every file of DIR and of its folders (the voice lines' languages) as /mount/NAME and
//                /mount/FOLDER/NAME, leaving out the build's own (CMakeFiles/, *.cmake)
//   FILE         the file at its own absolute path
import fs from "node:fs";
import path from "node:path";

const [out, ...sources] = process.argv.slice(2);
if (!out || sources.length === 0) {
  console.error("usage: node make-pack.mjs OUT DIR=/mount... FILE...");
  process.exit(2);
}
const entries = [];
for (const source of sources) {
  const eq = source.indexOf("=");
  if (eq > 0) {
    const walk = (dir, mount) => {
      for (const name of fs.readdirSync(dir).sort()) {
        const file = path.join(dir, name);
        if (name === "CMakeFiles" || name.endsWith(".cmake")) continue;
        if (fs.statSync(file).isDirectory()) walk(file, `${mount}/${name}`);
        else entries.push({ path: `${mount}/${name}`, file });
      }
    };
    walk(source.slice(0, eq), source.slice(eq + 1));
  } else {
    entries.push({ path: path.resolve(source), file: source });
  }
}
const blobs = entries.map((e) => fs.readFileSync(e.file));
const index = Buffer.from(JSON.stringify(entries.map((e, i) => ({ path: e.path, size: blobs[i].length }))));
const head = Buffer.alloc(12);
head.write("PWPACK1\n", 0, "latin1");
head.writeUInt32LE(index.length, 8);
const tmp = `${out}.tmp`;
fs.writeFileSync(tmp, Buffer.concat([head, index, ...blobs]));
fs.renameSync(tmp, out);
console.log(`${out}: ${entries.length} files, ${(fs.statSync(out).size / 1048576).toFixed(1)} MB`);
