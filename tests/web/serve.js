// Serves a folder on 127.0.0.1 with Python's plain static server, on a port
// the system chooses: resolves to { server, url } once the server listens.
'use strict';
const { spawn } = require('child_process');

function serve(folder) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1'],
                         { cwd: folder, stdio: ['ignore', 'pipe', 'ignore'] });
    let out = '';
    server.stdout.on('data', (data) => {
      out += data;
      const m = /port (\d+)/.exec(out);
      if (m) resolve({ server, url: `http://127.0.0.1:${m[1]}/` });
    });
    server.on('exit', () => reject(new Error('the static server ended: ' + out)));
  });
}

module.exports = { serve };
