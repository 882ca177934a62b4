// Shrinks the module's script in place (the web build runs it after each
// link): emscripten without its closure step leaves every name whole, and
// the script is a tenth of what comes before the first frame. Names at the
// top of the script are shortened too, but for Module, which the page's
// loader hands in; everything else from outside comes through Module's
// properties, which keep their names.
//
//   node minify.js SCRIPT
'use strict';
const fs = require('fs');
// Debian's node-terser, where node looks by default or in Debian's folder.
const terser = require(require.resolve('terser', { paths: [...module.paths, '/usr/share/nodejs'] }));

async function main(file) {
  const src = fs.readFileSync(file, 'utf8');
  const out = await terser.minify(src, {
    toplevel: true, compress: { passes: 2 }, mangle: { reserved: ['Module'] },
  });
  fs.writeFileSync(file, out.code);
  return `${src.length} to ${out.code.length} bytes`;
}

main(process.argv[2]).then((what) => console.log(`minify: ${process.argv[2]}, ${what}`), (e) => {
  console.error(`minify: ${e.message}`);
  process.exit(1);
});
